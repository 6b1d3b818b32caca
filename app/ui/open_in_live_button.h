// The "Open in Live" control of a converted row: a plain button with no or one Live installed,
// a split button whose arrow lists every installed version with two or more.
#pragma once

#include <QList>
#include <QMenu>
#include <QToolButton>
#include <optional>

#include "live/live_app.h"
#include "live/live_apps.h"

namespace tessel::app {

// Adds to `menu` one action per installed Live in `apps` (newest first), each calling
// `open(app)` in the context of `receiver`.
template <typename Open>
void addVersionActions(QMenu* menu, const QList<LiveApp>& apps, const QObject* receiver, Open open) {
  for (const LiveApp& app : apps) menu->addAction(versionMenuLabel(app), receiver, [open, app] { open(app); });
}

class OpenInLiveButton : public QToolButton {
  Q_OBJECT

 public:
  // Builds the control for the installed `apps`, newest first.
  explicit OpenInLiveButton(const QList<LiveApp>& apps, QWidget* parent = nullptr);

 Q_SIGNALS:
  // The user asked to open the set: in `app`, or with none chosen in the newest Live.
  void openRequested(const std::optional<LiveApp>& app);
};

}  // namespace tessel::app
