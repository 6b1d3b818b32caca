// Finding preset folders: a folder whose preset.xml is a regular file, looked for in the
// location itself, one level down, or one level down in its Presets folder.
#include "model/preset_discovery.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "model/text_compare.h"

namespace tessel::app {
namespace {

// Returns the entries of `folder` that are preset folders, sorted by path; empty when it cannot be listed.
QStringList presetFoldersIn(const QString& folder) {
  const QDir dir(folder);
  const QStringList entries =
      dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
  QStringList found;
  for (const QString& entry : entries) {
    const QString path = dir.filePath(entry);
    if (isPresetFolder(path)) found.append(path);
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const QString& a, const QString& b) { return compareText(a, b) < 0; });
  return found;
}

}  // namespace

bool isPresetFolder(const QString& folder) {
  // QFileInfo follows links: a link to a regular file counts, a dangling one or a folder does not.
  return QFileInfo(folder + QStringLiteral("/preset.xml")).isFile();
}

QStringList findPresets(const QString& location) {
  const QString folder = QDir::cleanPath(location);
  if (isPresetFolder(folder)) return {folder};
  if (QStringList found = presetFoldersIn(folder); !found.isEmpty()) return found;
  return presetFoldersIn(folder + QStringLiteral("/Presets"));
}

}  // namespace tessel::app
