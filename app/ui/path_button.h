// The output folder button of the footer: a folder symbol and a path that, where the button
// lacks room, loses its middle ("~/Music/…/Sets") while the symbol and both ends stay.
#pragma once

#include <QPushButton>

namespace tessel::app {

class PathButton : public QPushButton {
  Q_OBJECT

 public:
  explicit PathButton(QWidget* parent = nullptr);

  // Shows `path`, shortened in the middle as far as the button's width needs.
  void setPath(const QString& path);
  // Returns the whole path shown.
  const QString& path() const { return path_; }

  // Returns the size that shows the whole path.
  QSize sizeHint() const override;
  // Returns the size that still shows the symbol and an ellipsis between two letters.
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Returns the width the button takes besides its text: symbol, spacing, padding and frame.
  int chromeWidth() const;
  void elide();

  QString path_;
};

}  // namespace tessel::app
