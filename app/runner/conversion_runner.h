// Runs the converter program in app mode over the list's ready rows and applies the event
// lines it prints, one at a time and in order, on the thread that owns the runner.
#pragma once

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QSet>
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

  // Returns the help text of the rows a run leaves unfinished when the converter ends with
  // `status` and `code` (the exit status, or the signal of a crash); empty for a clean exit.
  static QString stopText(QProcess::ExitStatus status, int code);

  // Converts every ready or failed row that has a path.
  void convertReady();
  // Starts the converter over `presetArguments` unless one runs already or the list is empty;
  // `ids` are the rows they stand for, which fail if the converter stops before reporting them.
  void convert(const QStringList& presetArguments, const QSet<QString>& ids = {});

 signals:
  // Emitted once the process has ended and every complete line it wrote has been applied.
  void finished();

 private:
  void readOutput();
  void finish(int code, QProcess::ExitStatus status);

  Converter& converter_;
  QString converterPath_;
  std::function<QString()> outputRoot_;
  QPointer<QProcess> process_;
  LineSplitter lines_;
  QSet<QString> runIds_;  // the rows of the current run
};

}  // namespace tessel::app
