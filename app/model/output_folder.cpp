#include "model/output_folder.h"

#include <QDir>
#include <QStandardPaths>

namespace tessel::app {
namespace {

const QString kKey = QStringLiteral("outputFolder");

}  // namespace

QString OutputFolder::defaultOutput() {
  QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
  if (music.isEmpty()) music = QDir::homePath() + QStringLiteral("/Music");
  return music + QStringLiteral("/Tessel");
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

QString OutputFolder::displayForm(const QString& path, const QString& home) {
  const QString base = QDir::cleanPath(home);
  if (base.isEmpty() || base == QStringLiteral("/")) return path;
  if (path == base) return QStringLiteral("~");
  if (path.startsWith(base + u'/')) return u'~' + path.mid(base.size());
  return path;
}

}  // namespace tessel::app
