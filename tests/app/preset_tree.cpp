// Folders, preset.xml files and links made inside a temporary folder for the app tests.
#include "preset_tree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString PresetTree::folder(const QString& relative) {
  const QString path = dir_.filePath(relative);
  QDir().mkpath(path);
  return path;
}

QString PresetTree::file(const QString& relative, const QByteArray& text) {
  const QString path = dir_.filePath(relative);
  QDir().mkpath(QFileInfo(path).path());
  QFile out(path);
  if (out.open(QIODevice::WriteOnly)) out.write(text);
  return path;
}

QString PresetTree::preset(const QString& relative) {
  file(relative + QStringLiteral("/preset.xml"), "<document/>");
  return dir_.filePath(relative);
}
