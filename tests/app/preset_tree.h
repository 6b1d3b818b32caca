// Builds small folder trees of preset folders in a temporary directory for the app tests.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class PresetTree {
 public:
  // Returns the tree's root folder.
  QString root() const { return dir_.path(); }
  // Creates the folder `relative` (with parents) holding an empty preset.xml; returns its path.
  QString preset(const QString& relative);
  // Creates the folder `relative` with parents; returns its path.
  QString folder(const QString& relative);
  // Creates the file `relative` holding `text`; returns its path.
  QString file(const QString& relative, const QByteArray& text = {});

 private:
  QTemporaryDir dir_;
};
