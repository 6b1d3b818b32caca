// Finding presets with the converter's discovery, paths crossing as UTF-8 the way tesselconv's
// arguments and event lines do, and handing what it finds to the list.
#include "model/add_presets.h"

#include <QDir>

#include "driver/discovery.h"
#include "files/path_text.h"
#include "model/preset_list.h"

namespace tessel::app {

QStringList findPresets(const QString& location) {
  const Result<std::vector<std::filesystem::path>> folders = preset_folders(path_from_utf8(location.toStdString()));
  if (!folders) return {};
  QStringList found;
  for (const std::filesystem::path& folder : *folders)
    found.append(QDir::cleanPath(QString::fromStdString(path_text(folder))));
  return found;
}

void addPresets(PresetList& list, const QStringList& locations) {
  QStringList found;
  if (list.changeable())
    for (const QString& location : locations) found += findPresets(location);
  list.add(found);
}

}  // namespace tessel::app
