// The empty state: the dashed drop area with its invitation and the notice.
#include "ui/empty_state.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/announced_label.h"
#include "ui/palette.h"
#include "ui/symbols.h"

namespace tessel::app {
namespace {

// Builds a centred column once, in the constructor, and afterwards changes only its notice and
// Undo button through the small setters. Both start hidden; the window decides when they show, and
// a click on Undo only leaves as undoRequested, so the list is changed elsewhere. The dashed
// outline is painted by the widget itself, behind its child labels, and the column's margins keep
// the texts inside it.
template <typename Label>
Label* styled(Label* l, TextStyle style, const QColor& color) {
  l->setFont(textFont(style));
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, color);
  l->setPalette(p);
  l->setAlignment(Qt::AlignCenter);
  l->setWordWrap(true);
  return l;
}

QLabel* label(const QString& text, TextStyle style, const QColor& color, QWidget* parent) {
  return styled(new QLabel(text, parent), style, color);
}

}  // namespace

EmptyState::EmptyState(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("emptyState"));
  symbol_ = new QLabel(this);
  symbol_->setPixmap(trayArrowSymbol(30, white(0.5), devicePixelRatioF()));
  symbol_->setAlignment(Qt::AlignCenter);
  notice_ = styled(new AnnouncedLabel(this), TextStyle::callout, systemOrange());
  notice_->setObjectName(QStringLiteral("emptyNotice"));
  notice_->hide();

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(40, 30, 40, 30);
  column->setSpacing(8);
  column->addStretch();
  column->addWidget(symbol_);
  column->addWidget(label(QStringLiteral("Drop presets here"), TextStyle::title3, white(0.92), this));
  column->addWidget(label(QStringLiteral("A preset folder, the Presets folder, or the whole SD card"),
                          TextStyle::callout, dimText(), this));
  // Negative on purpose: 6 - 8 = -2, which taken with the column's own spacing of 8 leaves 6 px
  // above the notice.
  column->addSpacing(6 - column->spacing());
  column->addWidget(notice_);
  undo_ = new QPushButton(QStringLiteral("Undo"), this);
  undo_->setObjectName(QStringLiteral("emptyUndoButton"));
  undo_->setAccessibleDescription(QStringLiteral("Puts the removed presets back (Ctrl+Z)"));
  undo_->hide();
  connect(undo_, &QPushButton::clicked, this, &EmptyState::undoRequested);
  column->addWidget(undo_, 0, Qt::AlignCenter);
  column->addStretch();
}

void EmptyState::setNotice(const QString& notice) { notice_->showText(notice); }

// Kept apart from setNotice because the window sets the same notice again whenever rows come or
// go, which must not be spoken each time.
void EmptyState::announceNotice() { notice_->announce(); }

void EmptyState::showUndo(bool shown) { undo_->setVisible(shown); }

void EmptyState::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPen pen(white(0.3), 1.5);
  // Each dash and each gap is 4 pen widths, so 6 px at a width of 1.5.
  pen.setDashPattern({6 / 1.5, 6 / 1.5});  // dash lengths count in pen widths
  p.setPen(pen);
  // 14 inside the edges, with the stroke kept inside that outline.
  const QRectF outline = QRectF(rect()).adjusted(14.75, 14.75, -14.75, -14.75);
  // A stroke straddles its path, so the path lies half a pen width, 0.75, further in than 14.
  p.drawRoundedRect(outline, 12, 12);
}

}  // namespace tessel::app
