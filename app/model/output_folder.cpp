// The output folder setting: its default under Music, the stored choice, and its display form.
#include "model/output_folder.h"

#include <QDir>

namespace tessel::app {
namespace {

const QString kKey = QStringLiteral("outputFolder");
const QString kDrumPadsKey = QStringLiteral("drumPads");
const QString kDrumRack = QStringLiteral("rack");
const QString kTrackEach = QStringLiteral("tracks");

}  // namespace

QString OutputFolder::defaultOutput() {
  // Literally Music/Tessel, as the README says, also where the desktop names a localised music folder.
  return QDir::homePath() + QStringLiteral("/Music/Tessel");
}

QString OutputFolder::outputRoot() const {
  const QVariant stored = settings_.value(kKey);
  return stored.isValid() ? stored.toString() : defaultOutput();
}

bool OutputFolder::isStored() const { return settings_.contains(kKey); }

void OutputFolder::store(const QString& folder) {
  settings_.setValue(kKey, QDir::cleanPath(QDir(folder).absolutePath()));
  settings_.sync();
}

bool OutputFolder::drumRack() const { return settings_.value(kDrumPadsKey).toString() == kDrumRack; }

void OutputFolder::storeDrumRack(bool drumRack) {
  settings_.setValue(kDrumPadsKey, drumRack ? kDrumRack : kTrackEach);
  settings_.sync();
}

QStringList OutputFolder::converterOptions() const {
  return drumRack() ? QStringList{QStringLiteral("--drum-rack")} : QStringList{};
}

QString OutputFolder::displayForm(const QString& path, const QString& home) {
  const QString base = QDir::cleanPath(home);
  if (base.isEmpty() || base == QStringLiteral("/")) return path;
  if (path == base) return QStringLiteral("~");
  if (path.startsWith(base + u'/')) return u'~' + path.mid(base.size());
  return path;
}

}  // namespace tessel::app
