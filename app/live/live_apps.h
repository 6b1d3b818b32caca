// Finding the usable Live applications, newest first, and the texts of the "Open in Live" control.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QThread>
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

// The installed Live applications, looked up once per run on a background thread, so that a slow
// disk or system service never holds up the window; the result arrives on the catalog's thread.
class LiveAppCatalog : public QObject {
  Q_OBJECT

 public:
  explicit LiveAppCatalog(std::unique_ptr<LiveEnumerator> enumerator, QObject* parent = nullptr);
  // Waits for a lookup still running.
  ~LiveAppCatalog() override;

  // Starts the lookup unless it has started already; ready() follows once it is done.
  void start();
  // Returns true once the lookup has finished.
  bool isReady() const { return ready_; }
  // Returns the usable Live applications, newest first; empty until the lookup is done.
  const QList<LiveApp>& apps() const { return apps_; }

 Q_SIGNALS:
  void ready();

 private:
  std::unique_ptr<LiveEnumerator> enumerator_;
  std::unique_ptr<QThread> lookup_;
  QList<LiveApp> apps_;
  bool ready_ = false;
};

}  // namespace tessel::app
