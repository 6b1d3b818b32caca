// Finding installed Live applications by looking at the disk, where the system has no search of
// its own or it cannot be asked: bundles in the macOS application folders, and the program
// folders Live's Windows installer creates under %ProgramData%. Both take their root folders as
// arguments, so they run anywhere on fixture trees. The bundle scan reads Info.plist files and is
// built everywhere but on Windows (bundle_scan.cpp).
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "live/live_enumerator.h"

namespace tessel::app {

// Returns the sub-folders of `folder` matching the wildcard `pattern`, sorted by name.
QStringList foldersIn(const QString& folder, const QString& pattern);

// Returns the application bundles (*.app) directly inside `roots` or one folder below, whose
// Contents/Info.plist names `bundleId` as CFBundleIdentifier; in root order, then by path.
QStringList scanBundles(const QStringList& roots, const QString& bundleId);

// Returns the programs matching Ableton\Live *\Program\Ableton Live *.exe under `programData`, by path.
QStringList scanProgramData(const QString& programData);

// Returns the version a Live program's name tells, e.g. "12" for Ableton Live 12 Suite.exe; nothing without one.
std::optional<QString> versionFromProgramName(const QString& program);

// Finds Live bundles in application folders; versions come from each bundle's Info.plist.
class BundleScanEnumerator : public LiveEnumerator {
 public:
  explicit BundleScanEnumerator(QStringList roots) : roots_(std::move(roots)) {}
  QStringList applications(const QString& bundleId) const override;
  std::optional<QString> shortVersion(const QString& location) const override;

 private:
  QStringList roots_;
};

// Finds Live programs under a %ProgramData% folder; their version comes from `readVersion`
// (the program's version resource on Windows), else from the program's name.
class ProgramDataEnumerator : public LiveEnumerator {
 public:
  using VersionReader = std::optional<QString> (*)(const QString& program);
  ProgramDataEnumerator(QString programData, VersionReader readVersion)
      : programData_(std::move(programData)), readVersion_(readVersion) {}
  QStringList applications(const QString& bundleId) const override;
  std::optional<QString> shortVersion(const QString& location) const override;

 private:
  QString programData_;
  VersionReader readVersion_;
};

}  // namespace tessel::app
