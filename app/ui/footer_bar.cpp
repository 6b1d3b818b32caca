// The footer: notice, "Save to" and the output folder, and the list's buttons.
#include "ui/footer_bar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "live/open_set.h"
#include "ui/announced_label.h"
#include "ui/choice_box.h"
#include "ui/palette.h"
#include "ui/path_button.h"
#include "ui/symbols.h"

namespace tessel::app {
namespace {

// Lays out three rows, the notice with Undo, the output folder with the list's buttons, and the
// drum pad choice, and holds no state beyond what its widgets show. Clicks and choices go out as
// signals for the window to act on. What is shown comes back in through showTexts, showUndo,
// showDrumRack and enableFor, which the window calls again after changes to the rows, the
// selection or the run.
QPushButton* button(const QString& text, const char* name, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromLatin1(name));
  return b;
}

}  // namespace

FooterBar::FooterBar(QWidget* parent) : QWidget(parent) {
  notice_ = new AnnouncedLabel(this);
  notice_->setObjectName(QStringLiteral("footerNotice"));
  notice_->setFont(textFont(TextStyle::callout));
  notice_->setWordWrap(true);
  QPalette orange = notice_->palette();
  orange.setColor(QPalette::WindowText, systemOrange());
  notice_->setPalette(orange);
  notice_->hide();

  auto* saveTo = new QLabel(QStringLiteral("Save to"), this);
  saveTo->setFont(textFont(TextStyle::caption));
  QPalette dim = saveTo->palette();
  dim.setColor(QPalette::WindowText, dimText());
  saveTo->setPalette(dim);

  folder_ = new PathButton(this);
  folder_->setObjectName(QStringLiteral("folderButton"));
  // Drawn anew for the disabled state, dimmed as the text is.
  QIcon folder = folderSymbol(white(0.85));
  folder.addPixmap(folderSymbol(disabledText()).pixmap(32, 32), QIcon::Disabled);
  folder_->setIcon(folder);
  folder_->setAccessibleDescription(QStringLiteral("Choose where the Live sets are saved"));
  saveTo->setBuddy(folder_);
  auto* drumPadsLabel = new QLabel(QStringLiteral("Drum pads"), this);
  drumPadsLabel->setFont(textFont(TextStyle::caption));
  drumPadsLabel->setPalette(dim);
  drumPads_ = new ChoiceBox(this);
  drumPads_->setObjectName(QStringLiteral("drumPadsChoice"));
  // The order of the two items is fixed by their use: index 0 means one Drum Rack both in the
  // handler of activated and in showDrumRack, so all three must change together.
  drumPads_->addItem(QStringLiteral("one Drum Rack"));
  drumPads_->addItem(QStringLiteral("a track each"));
  // Its label is the "Drum pads" beside it, so screen readers say the label and the choice made.
  drumPads_->setAccessibleDescription(
      QStringLiteral("One Drum Rack: the pads that play as one note go into one rack on a kit track. "
                     "A track each: every pad gets its own track."));
  drumPads_->setToolTip(drumPads_->accessibleDescription());
  drumPadsLabel->setBuddy(drumPads_);
  // QComboBox sends activated only for a choice by the user, not for setCurrentIndex, so showing
  // the stored layout does not come back as a new choice. Picking "a track each" gives index 1 and
  // emits false.
  connect(drumPads_, &QComboBox::activated, this, [this](int index) { emit drumRackChosen(index == 0); });
  rename_ = button(QStringLiteral("Rename\u2026"), "renameButton", this);
  remove_ = button(QStringLiteral("Remove"), "removeButton", this);
  // Local because nothing changes it later: enableFor leaves it alone, so the folder can be shown
  // during a run too.
  auto* show = button(revealText(runningDesktop()), "showButton", this);
  clear_ = button(QStringLiteral("Clear list"), "clearButton", this);
  connect(folder_, &QPushButton::clicked, this, &FooterBar::chooseFolderRequested);
  connect(rename_, &QPushButton::clicked, this, &FooterBar::renameRequested);
  connect(remove_, &QPushButton::clicked, this, &FooterBar::removeRequested);
  connect(show, &QPushButton::clicked, this, &FooterBar::showFolderRequested);
  connect(clear_, &QPushButton::clicked, this, &FooterBar::clearRequested);

  QFont small = font();
  small.setPixelSize(12);
  // The element type is spelled out because folder_ is a PathButton* and the others are
  // QPushButton*, from which no common type would be deduced. undo_ is created further down and
  // gets the same font there.
  for (QPushButton* b : std::initializer_list<QPushButton*>{folder_, rename_, remove_, show, clear_}) {
    b->setFont(small);
  }
  drumPads_->setFont(small);

  auto* bar = new QHBoxLayout;
  bar->setSpacing(8);
  bar->addWidget(saveTo);
  bar->addWidget(folder_);
  bar->addStretch();
  bar->addWidget(rename_);
  bar->addWidget(remove_);
  bar->addWidget(show);
  bar->addWidget(clear_);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(8);
  undo_ = button(QStringLiteral("Undo"), "footerUndoButton", this);
  undo_->setFont(small);
  undo_->setAccessibleDescription(QStringLiteral("Puts the removed presets back (Ctrl+Z)"));
  undo_->hide();
  connect(undo_, &QPushButton::clicked, this, &FooterBar::undoRequested);
  auto* noticeRow = new QHBoxLayout;
  noticeRow->setSpacing(8);
  // The stretch of 1 gives the notice all the spare width to wrap in and keeps Undo at its right.
  noticeRow->addWidget(notice_, 1);
  noticeRow->addWidget(undo_);
  column->addLayout(noticeRow);
  column->addLayout(bar);
  // The layout of the sets goes under where they are saved: both say what the sets become.
  auto* layout = new QHBoxLayout;
  layout->setSpacing(8);
  layout->addWidget(drumPadsLabel);
  layout->addWidget(drumPads_);
  layout->addStretch();
  column->addLayout(layout);
  // Tab order follows creation by default, and drumPads_ was created before rename_; without this
  // call Tab would go from the folder button down to the choice and back up.
  setTabOrder(clear_, drumPads_);  // in reading order: after the row above it
}

void FooterBar::showTexts(const QString& notice, const QString& folder, const QString& fullPath) {
  notice_->showText(notice);
  folder_->setPath(folder);
  // The button may show the path cut short; its help and its name for screen readers never do.
  const QString saveTo = QStringLiteral("Save to ") + fullPath;
  folder_->setToolTip(saveTo + QStringLiteral("\nChoose where the Live sets are saved"));
  folder_->setAccessibleName(fullPath);  // "Save to" is its label, which screen readers say first
}

void FooterBar::announceNotice() { notice_->announce(); }

// The reverse of the mapping in the activated handler: true selects index 0, false index 1.
void FooterBar::showDrumRack(bool drumRack) { drumPads_->setCurrentIndex(drumRack ? 0 : 1); }

void FooterBar::showUndo(bool shown) { undo_->setVisible(shown); }

// Rename takes exactly one row, Remove at least one: with 3 selected and no run, Remove is enabled
// and Rename is not; with 0, neither is. A run disables all five controls here, whatever is
// selected, so this has to be called when a run starts or ends as well as when the selection
// changes.
void FooterBar::enableFor(int selected, bool running) {
  folder_->setEnabled(!running);
  drumPads_->setEnabled(!running);
  rename_->setEnabled(!running && selected == 1);
  remove_->setEnabled(!running && selected > 0);
  clear_->setEnabled(!running);
}

}  // namespace tessel::app
