// The folder scans both platforms share, and the Windows one: Live programs under %ProgramData%.
#include "live/installed_lives.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace tessel::app {

// Turns folder listings into program paths and reads a version out of a program's file name.
// foldersIn lists a single level; scanProgramData uses it to find the version folders, then lists
// the programs in each one's Program folder. ProgramDataEnumerator offers both through the
// LiveEnumerator interface.
QStringList foldersIn(const QString& folder, const QString& pattern) {
  QStringList found;
  const QDir dir(folder);
  for (const QString& name : dir.entryList({pattern}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
    found.append(dir.filePath(name));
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
  // completeBaseName cuts only the last suffix, so the dots inside a version survive: "Ableton
  // Live 12.1.exe" gives "12.1".
  const QRegularExpressionMatch match = number.match(QFileInfo(program).completeBaseName());
  if (!match.hasMatch()) return std::nullopt;
  return match.captured(1);
}

QStringList ProgramDataEnumerator::applications(const QString& bundleId) const {
  // Windows has no bundle identifiers: every Live program counts once, betas included.
  if (bundleId != QStringLiteral("com.ableton.live")) return {};
  return scanProgramData(programData_);
}

std::optional<QString> ProgramDataEnumerator::shortVersion(const QString& location) const {
  // The reader may be null, and one that finds nothing also falls through to the file name.
  if (readVersion_)
    if (std::optional<QString> version = readVersion_(location)) return version;
  return versionFromProgramName(location);
}

}  // namespace tessel::app
