// The plain cells of the table, numbers with tabular figures, in the colour of their tone.
#include "ui/cell_delegate.h"

#include <QApplication>
#include <QPainter>

#include "model/preset_list.h"
#include "ui/palette.h"
#include "ui/tabular_text.h"

namespace tessel::app {

void CellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  option->state &= ~QStyle::State_HasFocus;
  if (const QVariant tone = index.data(PresetList::toneRole); tone.isValid()) {
    const QColor color = statusColor(Status(tone.toInt()));  // readable on a row and on the selection
    option->palette.setColor(QPalette::Text, color);
    option->palette.setColor(QPalette::HighlightedText, color);
  }
}

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem cell = option;
  initStyleOption(&cell, index);
  const ShapedText shaped = digits_ == Digits::tabular ? shapeTabular(cell.font, cell.text) : ShapedText{};
  if (shaped.glyphs.glyphIndexes().isEmpty()) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  // The cell's background and selection as the style draws them, then the glyphs in the text's place.
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget);
  const QString text = cell.text;
  cell.text.clear();
  style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

  const QFontMetricsF metrics(cell.font);
  const qreal margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
  const qreal left =
      cell.displayAlignment & Qt::AlignRight ? textRect.right() + 1 - margin - shaped.width : textRect.left() + margin;
  const qreal baseline = textRect.top() + (textRect.height() - metrics.height()) / 2 + metrics.ascent();
  const bool selected = cell.state & QStyle::State_Selected;
  const QPalette::ColorGroup group = cell.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
  QColor color = cell.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
  painter->save();
  painter->setPen(color);
  painter->drawGlyphRun(QPointF(left, baseline), shaped.glyphs);
  painter->restore();
}

}  // namespace tessel::app
