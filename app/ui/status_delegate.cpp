// The status cell: a dot or spinner in the status colour, then the status text in that colour.
#include "ui/status_delegate.h"

#include <QApplication>
#include <QPainter>

#include "model/preset_list.h"
#include "model/status.h"
#include "ui/palette.h"
#include "ui/spinner.h"

namespace tessel::app {
namespace {

constexpr int kDot = 8;
constexpr int kSpinner = 12;
constexpr int kGap = 6;

}  // namespace

void StatusDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem background = option;
  // initStyleOption fills in the text from the index, so the text can be cleared only after it.
  // The style then draws just the item's background, and the label is not painted twice.
  initStyleOption(&background, index);
  background.text.clear();
  background.state &= ~QStyle::State_HasFocus;
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

  const auto status = Status(index.data(PresetList::statusRole).toInt());
  const QString label = index.data().toString();  // with the number of notes, when there are any
  const QColor color = statusColor(status);
  const QFontMetrics metrics(option.font);
  const int mark = status == Status::converting ? kSpinner : kDot;
  const QRect cell = option.rect.adjusted(10, 0, -4, 0);
  const int left = cell.left();
  // QRect::center() gives a whole pixel, and the added half moves to the middle of that pixel. In
  // a row 21 pixels high with its top at 0, the centre is 10 and the dot spans 6.5 to 14.5.
  const QRectF markBox(left, cell.center().y() - mark / 2.0 + 0.5, mark, mark);

  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  if (status == Status::converting) {
    paintSpinner(*painter, markBox, color);
  } else {
    painter->setPen(Qt::NoPen);
    painter->setBrush(color);
    painter->drawEllipse(markBox);
  }
  painter->setPen(color);
  painter->setFont(option.font);
  // QRect::right() is one less than left plus width, hence the + 1. A cell 100 pixels wide with a
  // dot leaves 86 for the text.
  const QRect text(left + mark + kGap, cell.top(), cell.right() - left - mark - kGap + 1, cell.height());
  painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(label, Qt::ElideRight, text.width()));
  painter->restore();
}

QSize StatusDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QSize base = QStyledItemDelegate::sizeHint(option, index);
  // The 14 matches the margins of 10 and 4 in paint(). The spinner's width is reserved even for a
  // dot, so the hint does not change with the mark.
  return {kSpinner + kGap + QFontMetrics(option.font).horizontalAdvance(index.data().toString()) + 14, base.height()};
}

}  // namespace tessel::app
