// The output folder button, its path cut in the middle to the room it has.
#include "ui/path_button.h"

#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

namespace tessel::app {

PathButton::PathButton(QWidget* parent) : QPushButton(parent) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void PathButton::setPath(const QString& path) {
  if (path_ == path) return;
  path_ = path;
  updateGeometry();
  elide();
}

int PathButton::chromeWidth() const {
  // Measured around a wide text, past the least width some styles give any button.
  QStyleOptionButton option;
  initStyleOption(&option);
  constexpr int probe = 1000;
  const QSize contents(iconSize().width() + 4 + probe, fontMetrics().height());
  return style()->sizeFromContents(QStyle::CT_PushButton, &option, contents, this).width() - probe;
}

QSize PathButton::sizeHint() const {
  return {chromeWidth() + fontMetrics().horizontalAdvance(path_), QPushButton::sizeHint().height()};
}

QSize PathButton::minimumSizeHint() const {
  const QString shortest = path_.size() > 2 ? path_.left(1) + QChar(0x2026) + path_.right(1) : path_;
  return {chromeWidth() + fontMetrics().horizontalAdvance(shortest), QPushButton::sizeHint().height()};
}

void PathButton::resizeEvent(QResizeEvent* event) {
  QPushButton::resizeEvent(event);
  elide();
}

void PathButton::elide() {
  const int room = std::max(0, width() - chromeWidth());
  // elidedText measures more finely than the whole-pixel widths the button was sized by.
  const QString shown =
      fontMetrics().horizontalAdvance(path_) <= room ? path_ : fontMetrics().elidedText(path_, Qt::ElideMiddle, room);
  if (shown != text()) setText(shown);
}

}  // namespace tessel::app
