// A stand-in for tesselconv in the app's suites: the program of fake_converter.cpp copied into a
// temporary folder, with the steps it plays beside it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class StandInConverter {
 public:
  // Writes `steps` (one per line, as fake_converter.cpp lists them) beside the program. A stand-in
  // that is not `executable` is a text file in the program's place.
  explicit StandInConverter(const QByteArray& steps, bool executable = true);

  // Returns the program's path: tesselconv, or tesselconv.exe on Windows.
  QString path() const;
  // Returns the folder the program, its steps and the files it writes are in.
  QString folder() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
};

// The text of a crash as the runner reports it: a signal on POSIX systems, an exception on Windows.
#ifdef Q_OS_WIN
inline const QString kStandInCrash = QStringLiteral("The converter stopped unexpectedly (exception 0xc0000005).");
#else
inline const QString kStandInCrash = QStringLiteral("The converter stopped unexpectedly (signal 11).");
#endif
