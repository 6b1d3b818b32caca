// The indeterminate progress indicator: a widget for the header, and the painting shared with
// the status cells of converting rows.
#pragma once

#include <QColor>
#include <QRectF>
#include <QWidget>

class QPainter;

namespace tessel::app {

// Paints one frame of the spinner into `box`; the frame follows the wall clock.
void paintSpinner(QPainter& painter, const QRectF& box, const QColor& color);

// An indeterminate progress indicator that spins while it is visible.
class Spinner : public QWidget {
 public:
  explicit Spinner(int size, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent*) override;
  void timerEvent(QTimerEvent*) override;
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;

 private:
  int timer_ = 0;
};

}  // namespace tessel::app
