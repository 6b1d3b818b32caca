// The column titles drawn with the sort arrow beside the title, away from its alignment.
#include "ui/sort_header.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ui/palette.h"

namespace tessel::app {
namespace {

constexpr int kPadding = 11;  // lines the titles up with the cells' text
// The arrow and its gap together take 7 + 4 = 11 pixels from the space for a title.
constexpr int kArrowWidth = 7;
constexpr int kArrowHeight = 4;
constexpr int kGap = 4;

}  // namespace

SortHeader::SortHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

// A header can exist before it has a model, in which case the title is empty.
QString SortHeader::title(int logical) const {
  return model() ? model()->headerData(logical, orientation(), Qt::DisplayRole).toString() : QString();
}

// Keeps only the horizontal part of the model's alignment, and falls back to left when the model
// gives none.
Qt::Alignment SortHeader::alignmentOf(int logical) const {
  const QVariant value = model() ? model()->headerData(logical, orientation(), Qt::TextAlignmentRole) : QVariant();
  return value.isValid() ? Qt::Alignment(value.toInt()) & Qt::AlignHorizontal_Mask : Qt::AlignLeft;
}

// In a section from x = 0, 80 wide, the inner part spans 11 to 68, which leaves 58 - 11 = 47
// pixels for the title. A title 30 wide starts at 11 when left-aligned and at 68 + 1 - 30 = 39
// when right-aligned. The + 1 is needed because QRect's right() is the last pixel inside. In a
// very narrow section the width becomes 0.
QRect SortHeader::titleRect(const QRect& section, int logical) const {
  const QRect inner = section.adjusted(kPadding, 0, -kPadding, 0);
  // Room for the arrow is kept in every column that sorts, so titles stay put when the key changes.
  const int room = std::max(0, inner.width() - kGap - kArrowWidth);
  const int width = std::min(fontMetrics().horizontalAdvance(title(logical)), room);
  const int left = alignmentOf(logical) & Qt::AlignRight ? inner.right() + 1 - width : inner.left();
  return {left, section.top(), width, section.height()};
}

QRect SortHeader::arrowRect(const QRect& section, int logical) const {
  if (!isSortIndicatorShown() || sortIndicatorSection() != logical || title(logical).isEmpty()) return {};
  const QRect text = titleRect(section, logical);
  // With the 30-pixel title from that example, the arrow starts at 39 - 4 - 7 = 28 on the left of
  // a right-aligned title, or at 40 + 1 + 4 = 45 on the right of a left-aligned one.
  const int left = alignmentOf(logical) & Qt::AlignRight ? text.left() - kGap - kArrowWidth : text.right() + 1 + kGap;
  return {left, section.center().y() - kArrowHeight / 2, kArrowWidth, kArrowHeight};
}

// Draws the section entirely by itself, without calling the base class. The painter is shared
// between sections, so its state is saved here and restored at the end.
void SortHeader::paintSection(QPainter* painter, const QRect& rect, int logical) const {
  painter->save();
  painter->setPen(white(0.14));
  painter->drawLine(rect.bottomLeft(), rect.bottomRight());
  painter->setFont(font());
  painter->setPen(dimText());
  const QRect text = titleRect(rect, logical);
  const QString whole = title(logical);
  const bool fits = fontMetrics().horizontalAdvance(whole) <= text.width();
  // The rectangle already accounts for the alignment, so the text is drawn from its left edge in
  // both cases. Two extra pixels keep the last glyph from being clipped where it reaches past its
  // advance width.
  painter->drawText(text.adjusted(0, 0, 2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                    fits ? whole : fontMetrics().elidedText(whole, Qt::ElideRight, text.width()));
  if (const QRect arrow = arrowRect(rect, logical); !arrow.isEmpty()) {
    // A chevron pointing up for ascending, down for descending.
    const bool up = sortIndicatorOrder() == Qt::AscendingOrder;
    // For an arrow rectangle at (45, 10), 7 by 4, the upward points are (45, 14), (48.5, 10) and
    // (52, 14). Adding 0.5 to the whole-number centre puts the tip exactly midway between the two
    // ends.
    QPainterPath chevron;
    chevron.moveTo(arrow.left(), up ? arrow.bottom() + 1 : arrow.top());
    chevron.lineTo(arrow.center().x() + 0.5, up ? arrow.top() : arrow.bottom() + 1);
    chevron.lineTo(arrow.right() + 1, up ? arrow.bottom() + 1 : arrow.top());
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(dimText(), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPath(chevron);
  }
  painter->restore();
}

}  // namespace tessel::app
