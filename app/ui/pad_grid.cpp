// The pad grid: a table of four by four tiles drawn by a delegate, with the current pad's notes shown as it gets the
// focus.
#include "ui/pad_grid.h"

#include <QHeaderView>
#include <QPainter>

#include <QStyledItemDelegate>
#include <QToolTip>

#include "model/kit_model.h"
#include "model/preset_list.h"
#include "ui/current_cell.h"
#include "ui/focus_ring.h"
#include "ui/palette.h"

namespace tessel::app {
namespace {

// One pad: a tile with the label and name on the first line and how it plays below; a missing sample in orange.
class PadDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Draws the whole pad itself from the index's data and never calls the base paint, so the style
  // adds no text, selection or focus mark of its own. A pad counts as used when its plays text is
  // not empty; that text also starts the second line, so a missing rack pad that plays "one-shot"
  // reads "one-shot · rack · missing".
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The 2 px inset leaves 4 px between neighbouring tiles and room for the focus ring: a 100 ×
    // 32 cell gets a 96 × 28 tile.
    const QRectF tile = QRectF(option.rect).adjusted(2, 2, -2, -2);
    const bool used = !index.data(KitModel::playsRole).toString().isEmpty();
    const bool missing = index.data(KitModel::missingRole).toBool();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(missing ? QPen(systemOrange(), 1) : Qt::NoPen);
    painter->setBrush(used ? QColor(0x3a, 0x3a, 0x3f) : QColor(0x44, 0x44, 0x49));
    // Half a pixel inwards, as a 1 px pen is centred on its path and would otherwise straddle two
    // pixels and blur.
    painter->drawRoundedRect(tile.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    QFont font = textFont(TextStyle::caption);
    painter->setFont(font);
    const QFontMetrics metrics(font);
    const QRectF text = tile.adjusted(5, 2, -4, -2);
    // Each line gets half the text height: a 96 × 28 tile leaves 87 × 24 for text, so two lines of
    // 12 px.
    const QRectF first(text.left(), text.top(), text.width(), text.height() / 2);
    const QRectF second(text.left(), text.center().y(), text.width(), text.height() / 2);
    const QString label = index.data(KitModel::labelRole).toString();
    painter->setPen(dimText());
    painter->drawText(first, Qt::AlignLeft | Qt::AlignVCenter, label);
    // The measured space keeps the name apart from the label, and the name is then elided to what
    // is left of the line: a 15 px label leaves 72 of 87 px.
    const int labelWidth = metrics.horizontalAdvance(label + u' ');
    painter->setPen(white(0.92));
    painter->drawText(first.adjusted(labelWidth, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      metrics.elidedText(index.data().toString(), Qt::ElideRight, int(first.width()) - labelWidth));
    painter->setPen(missing ? systemOrange() : dimText());
    const QString plays = index.data(KitModel::playsRole).toString();
    QString how = index.data(KitModel::rackRole).toBool() ? plays + QStringLiteral(" \u00b7 rack") : plays;
    if (missing) how += QStringLiteral(" \u00b7 missing");
    painter->drawText(second, Qt::AlignLeft | Qt::AlignVCenter,
                      metrics.elidedText(how, Qt::ElideRight, int(second.width())));
    painter->restore();
    // Drawn after restore() so the tile's pen, brush and font don't carry over, and grown by the
    // same 2 px back to the cell's edge.
    if (option.state & QStyle::State_HasFocus) drawFocusRing(*painter, tile.adjusted(-2, -2, 2, 2));
  }
};

}  // namespace

PadGrid::PadGrid(QWidget* parent) : QTableView(parent), kit_(new KitModel(this)) {
  setObjectName(QStringLiteral("padGrid"));
  setAccessibleName(QStringLiteral("Pads"));
  setAccessibleDescription(QStringLiteral("The preset's pads as on the Blackbox; the arrows move between them"));
  setModel(kit_);
  // The view doesn't take ownership of its model or delegate, so both are made children of the
  // grid.
  setItemDelegate(new PadDelegate(this));
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setDefaultSectionSize(kPadWidth);
  verticalHeader()->setDefaultSectionSize(kPadHeight);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  setShowGrid(false);
  setFrameShape(QFrame::NoFrame);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab leaves the grid for the next control instead of stepping through the pads.
  setTabKeyNavigation(false);
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setStyleSheet(
      QStringLiteral("QTableView { background: transparent; } QTableView::item:selected { background: transparent; }"));
  viewport()->setAutoFillBackground(false);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Holds because there is no frame, header or scroll bar to make room for: 400 × 128 for the
// sixteen pads.
QSize PadGrid::sizeHint() const { return {4 * kPadWidth, 4 * kPadHeight}; }

// An invalid `row` yields empty lists. The old position is read before the kit changes, and only
// its row and column are used afterwards, so the same pad position stays current from preset to
// preset, or the top left one when there was none.
void PadGrid::showKit(const QModelIndex& row) {
  const QModelIndex was = currentIndex();
  kit_->setKit(row.data(PresetList::kitRole).value<QList<KitPad>>(),
               row.data(PresetList::noteListRole).value<QList<Note>>());
  setVisible(!kit_->isEmpty());
  setCurrentIndex(kit_->index(was.isValid() ? was.row() : 0, was.isValid() ? was.column() : 0));
}

// Gaining the focus need not change the current cell, so currentChanged can't be relied on to show
// the notes here.
void PadGrid::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  if (!currentIndex().isValid()) setCurrentIndex(kit_->index(0, 0));
  showNotes(currentIndex());
  tellCurrentCellLater(this);  // coming in, the pad the arrows start from is said
}

// Without the focus no notes appear either, so a current pad set by showKit pops up no tooltip.
void PadGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  // QTableView tells screen readers of a new current cell even without the focus; only the focused grid may.
  if (!hasFocus()) return QAbstractItemView::currentChanged(current, previous);
  QTableView::currentChanged(current, previous);
  showNotes(current);
}

// An invalid `pad` has no tip, which hides any tooltip still showing.
void PadGrid::showNotes(const QModelIndex& pad) {
  // The notes of a pad show on focus as they do on hover.
  const QString tip = pad.data(Qt::ToolTipRole).toString();
  // In viewport coordinates, hence the mapping through viewport(); passed to showText as well, it
  // ties the tip to this cell, so it goes once the pointer moves outside.
  const QRect cell = visualRect(pad);
  if (tip.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(viewport()->mapToGlobal(cell.bottomLeft()), tip, viewport(), cell);
}

}  // namespace tessel::app
