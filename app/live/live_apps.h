// Finding the usable Live applications, newest first, and the texts of the "Open in Live" control.
#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "live/live_app.h"
#include "live/live_enumerator.h"

namespace tessel::app {

// Returns <0, 0 or >0 comparing version texts with digit runs taken by their numeric value.
int compareVersions(const QString& a, const QString& b);

// Returns the Live applications of version 11 or later that `enumerator` reports, newest first, each once.
QList<LiveApp> findLiveApps(const LiveEnumerator& enumerator);

// Returns the hover text of the "Open in Live" control for the installed `apps`.
QString openInLiveHelp(const QList<LiveApp>& apps);

// Returns the version menu's text for `app`, e.g. "Ableton Live 11 Suite (11.3.13)".
QString versionMenuLabel(const LiveApp& app);

// Returns the application a set opens in: `chosen`, else the newest of `apps`, else none (the system default).
std::optional<LiveApp> appToOpenWith(const std::optional<LiveApp>& chosen, const QList<LiveApp>& apps);

// The installed Live applications, looked up once on first use and kept for the run.
class LiveAppCatalog {
 public:
  explicit LiveAppCatalog(std::unique_ptr<LiveEnumerator> enumerator) : enumerator_(std::move(enumerator)) {}
  // Returns the usable Live applications, newest first.
  const QList<LiveApp>& apps();

 private:
  std::unique_ptr<LiveEnumerator> enumerator_;
  std::optional<QList<LiveApp>> apps_;
};

}  // namespace tessel::app
