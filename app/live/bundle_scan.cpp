// The macOS scan: application bundles whose Info.plist names Live's bundle identifier. Built where
// Info.plist files are read (macOS, and Linux for its tests); Windows has no bundles.
#include <QStringList>
#include <algorithm>

#include "live/installed_lives.h"
#include "live/plist_reader.h"

namespace tessel::app {
namespace {

QString infoPlist(const QString& bundle) { return bundle + QStringLiteral("/Contents/Info.plist"); }

}  // namespace

QStringList scanBundles(const QStringList& roots, const QString& bundleId) {
  QStringList found;
  const QString bundles = QStringLiteral("*.app");
  for (const QString& root : roots) {
    QStringList candidates = foldersIn(root, bundles);
    for (const QString& folder : foldersIn(root, QStringLiteral("*")))
      if (!folder.endsWith(QStringLiteral(".app"))) candidates += foldersIn(folder, bundles);
    std::ranges::sort(candidates);
    for (const QString& bundle : candidates)
      if (plistString(infoPlist(bundle), QStringLiteral("CFBundleIdentifier")) == bundleId) found.append(bundle);
  }
  return found;
}

QStringList BundleScanEnumerator::applications(const QString& bundleId) const { return scanBundles(roots_, bundleId); }

std::optional<QString> BundleScanEnumerator::shortVersion(const QString& location) const {
  return plistString(infoPlist(location), QStringLiteral("CFBundleShortVersionString"));
}

}  // namespace tessel::app
