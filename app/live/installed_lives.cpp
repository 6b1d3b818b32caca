#include "live/installed_lives.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include "live/plist_reader.h"

namespace tessel::app {
namespace {

// Returns the sub-folders of `folder` matching `pattern`, sorted by name.
QStringList foldersIn(const QString& folder, const QString& pattern) {
  QStringList found;
  const QDir dir(folder);
  for (const QString& name : dir.entryList({pattern}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
    found.append(dir.filePath(name));
  return found;
}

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

QStringList scanProgramData(const QString& programData) {
  QStringList found;
  for (const QString& live : foldersIn(programData + QStringLiteral("/Ableton"), QStringLiteral("Live *"))) {
    const QDir program(live + QStringLiteral("/Program"));
    for (const QString& name : program.entryList({QStringLiteral("Ableton Live *.exe")}, QDir::Files, QDir::Name))
      found.append(program.filePath(name));
  }
  return found;
}

std::optional<QString> versionFromProgramName(const QString& program) {
  static const QRegularExpression number(QStringLiteral("^Ableton Live (\\d+(?:\\.\\d+)*)\\b"));
  const QRegularExpressionMatch match = number.match(QFileInfo(program).completeBaseName());
  if (!match.hasMatch()) return std::nullopt;
  return match.captured(1);
}

QStringList BundleScanEnumerator::applications(const QString& bundleId) const { return scanBundles(roots_, bundleId); }

std::optional<QString> BundleScanEnumerator::shortVersion(const QString& location) const {
  return plistString(infoPlist(location), QStringLiteral("CFBundleShortVersionString"));
}

QStringList ProgramDataEnumerator::applications(const QString& bundleId) const {
  // Windows has no bundle identifiers: every Live program counts once, betas included.
  if (bundleId != QStringLiteral("com.ableton.live")) return {};
  return scanProgramData(programData_);
}

std::optional<QString> ProgramDataEnumerator::shortVersion(const QString& location) const {
  if (readVersion_)
    if (std::optional<QString> version = readVersion_(location)) return version;
  return versionFromProgramName(location);
}

}  // namespace tessel::app
