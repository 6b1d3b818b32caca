// The stand-in converter: copying the program into its own folder and writing its steps.
#include "stand_in_converter.h"

#include <QFile>

StandInConverter::StandInConverter(const QByteArray& steps, bool executable) {
  QFile file(dir_.filePath(QStringLiteral("steps")));
  file.open(QIODevice::WriteOnly);
  file.write(steps + "\n");
  file.close();
  if (!executable) {
    QFile::copy(file.fileName(), path());
    return;
  }
  QFile::copy(QStringLiteral(FAKE_CONVERTER_PATH), path());
  QFile(path()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString StandInConverter::path() const {
#ifdef Q_OS_WIN
  return dir_.filePath(QStringLiteral("tesselconv.exe"));
#else
  return dir_.filePath(QStringLiteral("tesselconv"));
#endif
}
