// The focus outline, in the accent colour.
#include "ui/focus_ring.h"

#include <QPainter>

#include "ui/palette.h"

namespace tessel::app {

void drawFocusRing(QPainter& painter, const QRectF& rect) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(accent(), 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), 5, 5);
  painter.restore();
}

}  // namespace tessel::app
