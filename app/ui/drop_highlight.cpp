// The outline over the whole window while files are dragged over it.
#include "ui/drop_highlight.h"

#include <QEvent>
#include <QPainter>

#include "ui/palette.h"

namespace tessel::app {

// `parent` must not be null, since its event filter and rectangle are used here.
DropHighlight::DropHighlight(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  parent->installEventFilter(this);  // follow the window's size
  setGeometry(parent->rect());
  raise();
}

void DropHighlight::setTargeted(bool targeted) {
  if (targeted_ == targeted) return;
  targeted_ = targeted;
  // Siblings added since the last raise would otherwise cover the outline.
  raise();
  update();
}

void DropHighlight::paintEvent(QPaintEvent*) {
  if (!targeted_) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The 2-pixel pen is centred on a path 4 pixels in, so it covers 3 to 5 pixels from the edge,
  // unclipped.
  p.setPen(QPen(white(0.8), 2));
  p.drawRoundedRect(QRectF(rect()).adjusted(4, 4, -4, -4), 10, 10);
}

bool DropHighlight::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  // False lets the parent still handle its own resize.
  return false;
}

}  // namespace tessel::app
