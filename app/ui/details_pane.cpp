// The details area: the current row's title and status, its reason or help text, and its notes.
#include "ui/details_pane.h"

#include <QStringList>

#include "model/preset_list.h"
#include "ui/palette.h"

namespace tessel::app {

DetailsPane::DetailsPane(QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName(QStringLiteral("details"));
  setAccessibleName(QStringLiteral("Details"));
  setReadOnly(true);
  setTabChangesFocus(true);
  // No Tab stop of its own: the current row says all of this to screen readers, with the row and on request;
  // a click still gives it the focus, to select and copy, and the ring shows it.
  setFocusPolicy(Qt::ClickFocus);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setFrameShape(QFrame::NoFrame);
  setFont(textFont(TextStyle::callout));
  setPlaceholderText(QStringLiteral("Select a preset to see its details here."));
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // The scroll bar follows the dark palette: a light thumb on a track of the window's colour.
  setStyleSheet(
      QStringLiteral("QPlainTextEdit { background: transparent; border: 2px solid transparent; border-radius: 4px; }"
                     "QPlainTextEdit:focus { border-color: %1; }"
                     "QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }"
                     "QScrollBar::handle:vertical { background: rgba(255,255,255,0.45); border-radius: 3px;"
                     "  min-height: 20px; }"
                     "QScrollBar::handle:vertical:hover { background: rgba(255,255,255,0.65); }"
                     "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"
                     "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
          .arg(accent().name()));
  setViewportMargins(8, 6, 8, 0);
  // At least two lines; the user drags it higher, and more notes scroll.
  setMinimumHeight(QFontMetrics(font()).lineSpacing() * 2 + 14);
}

QString DetailsPane::textFor(const QModelIndex& index) {
  if (!index.isValid()) return {};
  const QModelIndex preset = index.siblingAtColumn(PresetList::presetColumn);
  const QString status = index.siblingAtColumn(PresetList::statusColumn).data().toString();
  QStringList lines{preset.data().toString() + QStringLiteral(" \u2014 ") + status};
  if (const QString help = preset.data(PresetList::helpRole).toString(); !help.isEmpty()) lines.append(help);
  for (const QString& note : preset.data(PresetList::notesRole).toStringList())
    lines.append(QStringLiteral("\u2022 ") + note);
  return lines.join(u'\n');
}

void DetailsPane::showRow(const QModelIndex& index) {
  const QString text = textFor(index);
  if (text == toPlainText()) return;  // told to screen readers only when it changes
  setPlainText(text);
  setAccessibleDescription(text);
}

}  // namespace tessel::app
