// The notice and the summary as screen readers hear them: exposed with the notification role,
// which a screen reader speaks as the object appears.
#include "ui/announced_label.h"

#include <QAccessibleWidget>
#include <QTimer>

namespace tessel::app {
namespace {

QAccessibleInterface* notificationFor(const QString& className, QObject* object) {
  if (className != QLatin1String(AnnouncedLabel::staticMetaObject.className())) return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
}

}  // namespace

AnnouncedLabel::AnnouncedLabel(QWidget* parent) : QLabel(parent) {
  static const bool installed = (QAccessible::installFactory(notificationFor), true);
  (void)installed;
}

void AnnouncedLabel::showText(const QString& text, bool hideWhenEmpty) {
  // Hidden first: a notification is never heard with no text, nor read again as it empties.
  if (text.isEmpty() && hideWhenEmpty) setVisible(false);
  // Named first: a label that appears is read with the name it has then.
  if (text != this->text()) {
    setText(text);
    setAccessibleName(text);
  }
  if (hideWhenEmpty && !text.isEmpty()) setVisible(true);
}

void AnnouncedLabel::announce() {
  if (text().isEmpty() || !isVisible() || justShown_) return;
  // Both changes reach screen readers at once, before anything is painted: nothing flickers.
  setVisible(false);
  setVisible(true);
}

void AnnouncedLabel::showEvent(QShowEvent* event) {
  QLabel::showEvent(event);
  justShown_ = true;
  QTimer::singleShot(0, this, [this] { justShown_ = false; });
}

}  // namespace tessel::app
