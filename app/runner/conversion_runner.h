// Runs the converter program in app mode over the list's ready rows and applies the event
// lines it prints, one at a time and in order, on the thread that owns the runner.
#pragma once

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

#include "model/converter.h"
#include "runner/line_splitter.h"

namespace tessel::app {

class ConversionRunner : public QObject {
  Q_OBJECT

 public:
  // Runs the converter at `converterPath` into the folder `outputRoot` returns at each start.
  ConversionRunner(Converter& converter, QString converterPath, std::function<QString()> outputRoot,
                   QObject* parent = nullptr);

  // Returns the path of tesselconv beside the running program's own executable.
  static QString defaultConverterPath();
  // Returns the argument for one row: its path, followed by "::" and its project name when it has one.
  static QString presetArgument(const Row& row);

  // Converts every ready row that has a path.
  void convertReady();
  // Starts the converter over `presetArguments` unless one runs already or the list is empty.
  void convert(const QStringList& presetArguments);

 signals:
  // Emitted once the process has ended and every complete line it wrote has been applied.
  void finished();

 private:
  void readOutput();
  void finish();

  Converter& converter_;
  QString converterPath_;
  std::function<QString()> outputRoot_;
  QPointer<QProcess> process_;
  LineSplitter lines_;
};

}  // namespace tessel::app
