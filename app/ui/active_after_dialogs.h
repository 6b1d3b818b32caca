// Keeps the main window active, for the keyboard and for screen readers, once a dialog or popup
// over it has closed.
#pragma once

#include <QObject>

class QWidget;

namespace tessel::app {

// Qt ignores the window system's "this window has the focus" while one of its popups is open; when
// a dialog closes in the same moment as its completion list (Return on an open list, as a screen
// reader's key handling delays it), the main window gets the focus but Qt never makes it active
// again: Tab does nothing and screen readers find no active window. This watches every window of
// the app closing and every change of the focused window, and once no popup is open makes the
// window active in Qt whenever the window system has given it the focus.
class ActiveAfterDialogs : public QObject {
 public:
  // Watches for `window`, which owns the watcher.
  explicit ActiveAfterDialogs(QWidget* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void checkSoon();
  void check();

  QWidget* window_;
};

}  // namespace tessel::app
