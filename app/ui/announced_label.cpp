// The notice and the summary as screen readers hear them.
#include "ui/announced_label.h"

#include <QAccessible>

namespace tessel::app {

AnnouncedLabel::AnnouncedLabel(Announce how, QWidget* parent) : QLabel(parent), how_(how) {}

void AnnouncedLabel::say(const QString& text, bool hideWhenEmpty) {
  if (hideWhenEmpty) setVisible(!text.isEmpty());
  if (text == this->text()) return;
  setText(text);
  setAccessibleName(text);  // sends the change of name
  // Only the notice the user can see speaks: the empty state and the footer each have one.
  if (how_ != Announce::alert || text.isEmpty() || !isVisible() || !QAccessible::isActive()) return;
  QAccessibleEvent alert(this, QAccessible::Alert);
  QAccessible::updateAccessibility(&alert);
}

}  // namespace tessel::app
