// The tray-with-arrow and folder symbols, drawn in code.
#include "ui/symbols.h"

#include <QPainter>
#include <QPainterPath>

namespace tessel::app {

QPixmap trayArrowSymbol(int size, const QColor& color, qreal devicePixelRatio) {
  QPixmap pixmap(QSize(size, size) * devicePixelRatio);
  pixmap.setDevicePixelRatio(devicePixelRatio);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;
  QPen pen(color, s * 0.075, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  // The tray: open at the top, with its rim on both sides.
  QPainterPath tray;
  tray.moveTo(s * 0.3, s * 0.45);
  tray.lineTo(s * 0.12, s * 0.45);
  tray.lineTo(s * 0.12, s * 0.88);
  tray.lineTo(s * 0.88, s * 0.88);
  tray.lineTo(s * 0.88, s * 0.45);
  tray.lineTo(s * 0.7, s * 0.45);
  p.drawPath(tray);
  // The arrow pointing into it.
  p.drawLine(QPointF(s * 0.5, s * 0.08), QPointF(s * 0.5, s * 0.66));
  QPainterPath head;
  head.moveTo(s * 0.33, s * 0.5);
  head.lineTo(s * 0.5, s * 0.67);
  head.lineTo(s * 0.67, s * 0.5);
  p.drawPath(head);
  return pixmap;
}

QIcon folderSymbol(const QColor& color) {
  QPixmap pixmap(QSize(32, 32));
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(color, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QPainterPath folder;
  folder.moveTo(4, 9);
  folder.lineTo(12, 9);
  folder.lineTo(15, 12);
  folder.lineTo(28, 12);
  folder.lineTo(28, 26);
  folder.lineTo(4, 26);
  folder.closeSubpath();
  folder.moveTo(4, 15);  // one path, stroked once: a translucent colour does not build up where lines cross
  folder.lineTo(28, 15);
  p.drawPath(folder);
  return QIcon(pixmap);
}

}  // namespace tessel::app
