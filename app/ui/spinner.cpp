// The indeterminate progress spinner: the widget and the painting shared with status cells.
#include "ui/spinner.h"

#include <QDateTime>
#include <QPainter>
#include <cmath>
#include <numbers>

namespace tessel::app {

void paintSpinner(QPainter& painter, const QRectF& box, const QColor& color) {
  constexpr int kSpokes = 8;
  // The frame comes from the clock, not from a counter, so spinners painted at the same moment
  // show the same step. It advances every 90 ms, and a full turn takes 720 ms.
  const qint64 step = (QDateTime::currentMSecsSinceEpoch() / 90) % kSpokes;
  const QPointF centre = box.center();
  const qreal outer = std::min(box.width(), box.height()) / 2;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < kSpokes; ++i) {
    const qreal angle = 2 * std::numbers::pi * i / kSpokes;
    // Spoke 0 points straight up and the rest follow clockwise, because y grows downwards.
    const QPointF direction(std::sin(angle), -std::cos(angle));
    QColor spoke = color;
    // Adding kSpokes keeps the remainder from going negative. At step 2, spoke 2 has age 0 and
    // full alpha, while spoke 3 has age 7 and 0.3 of it.
    const int age = int((step - i + kSpokes) % kSpokes);
    spoke.setAlphaF(color.alphaF() * (1.0 - 0.1 * age));
    painter.setPen(QPen(spoke, std::max(1.5, outer * 0.22), Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre + direction * outer * 0.45, centre + direction * outer * 0.92);
  }
  painter.restore();
}

Spinner::Spinner(int size, QWidget* parent) : QWidget(parent) { setFixedSize(size, size); }

void Spinner::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintSpinner(p, rect(), palette().color(QPalette::WindowText));
}

void Spinner::timerEvent(QTimerEvent*) { update(); }

void Spinner::showEvent(QShowEvent*) {
  // Zero means no timer runs, so a repeated show event cannot start a second one.
  if (!timer_) timer_ = startTimer(90);
}

void Spinner::hideEvent(QHideEvent*) {
  if (timer_) killTimer(timer_);
  timer_ = 0;
}

}  // namespace tessel::app
