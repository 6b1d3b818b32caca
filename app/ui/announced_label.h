// A label that screen readers present as a notification: the orange notice, and the header's
// summary. Its text is its accessible name; a screen reader speaks it when the label is shown, so
// announcing shows it anew, which also speaks a text that repeats.
#pragma once

#include <QLabel>

namespace tessel::app {

class AnnouncedLabel : public QLabel {
  Q_OBJECT

 public:
  explicit AnnouncedLabel(QWidget* parent = nullptr);

  // Shows `text` without announcing it (hiding the label when empty and `hideWhenEmpty`) and
  // names the label after it.
  void showText(const QString& text, bool hideWhenEmpty = true);
  // Has screen readers speak the text now, when the label shows one and can be seen: it is
  // hidden and shown again, which a screen reader presents as a notification appearing.
  void announce();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool justShown_ = false;  // shown since the event loop last ran: screen readers were told already
};

}  // namespace tessel::app
