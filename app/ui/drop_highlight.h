// The outline drawn over the whole window while a drag with files hovers over it.
#pragma once

#include <QWidget>

namespace tessel::app {

class DropHighlight : public QWidget {
 public:
  explicit DropHighlight(QWidget* parent);
  // Shows or hides the outline.
  void setTargeted(bool targeted);
  // Returns true while the outline shows.
  bool targeted() const { return targeted_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool targeted_ = false;
};

}  // namespace tessel::app
