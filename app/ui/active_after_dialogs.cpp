// Making Qt's active window agree with the window system's after dialogs and popups close.
#include "ui/active_after_dialogs.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace tessel::app {

ActiveAfterDialogs::ActiveAfterDialogs(QWidget* window) : QObject(window), window_(window) {
  qApp->installEventFilter(this);
  connect(qApp, &QGuiApplication::focusWindowChanged, this, &ActiveAfterDialogs::checkSoon);
}

bool ActiveAfterDialogs::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Hide && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
    checkSoon();
  return QObject::eventFilter(watched, event);
}

void ActiveAfterDialogs::checkSoon() {
  // After Qt's own handling of the change, which may still be on its way.
  QTimer::singleShot(0, this, &ActiveAfterDialogs::check);
}

void ActiveAfterDialogs::check() {
  if (QApplication::activePopupWidget() || QApplication::activeWindow() == window_) return;
  const QWindow* handle = window_->windowHandle();
  if (!handle || QGuiApplication::focusWindow() != handle || !window_->isVisible()) return;
  // The window system has given the window the focus; Qt has not caught up.
  QT_WARNING_PUSH
  QT_WARNING_DISABLE_DEPRECATED
  QApplication::setActiveWindow(window_);
  QT_WARNING_POP
}

}  // namespace tessel::app
