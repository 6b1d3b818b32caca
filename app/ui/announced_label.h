// A label whose text is its name for screen readers and is announced whenever it changes: the
// orange notice, and the header's summary.
#pragma once

#include <QLabel>

namespace tessel::app {

// How a change of text reaches a screen reader: as an alert that interrupts (the notice), or as
// a change of name that is read when the user comes to it (the summary).
enum class Announce { alert, nameChange };

class AnnouncedLabel : public QLabel {
  Q_OBJECT

 public:
  AnnouncedLabel(Announce how, QWidget* parent = nullptr);

  // Shows `text` (hiding the label when empty and `hideWhenEmpty`), names the label after it and
  // tells screen readers when it differs from what was shown.
  void say(const QString& text, bool hideWhenEmpty = true);

 private:
  Announce how_;
};

}  // namespace tessel::app
