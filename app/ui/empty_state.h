// What the window shows while the list is empty: a dashed drop area with a tray symbol, the
// invitation to drop presets and, when there is one, the notice in orange.
#pragma once

#include <QWidget>

class QLabel;

namespace tessel::app {
class AnnouncedLabel;
}

namespace tessel::app {

class EmptyState : public QWidget {
 public:
  explicit EmptyState(QWidget* parent = nullptr);
  // Shows `notice` below the texts, or hides the line when it is empty.
  void setNotice(const QString& notice);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QLabel* symbol_;
  AnnouncedLabel* notice_;
};

}  // namespace tessel::app
