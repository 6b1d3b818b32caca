// Runs the converter program in app mode over the list's rows to convert and applies the event
// lines it prints, one at a time and in order, on the thread that owns the runner: to the rows
// through RunList, and to the run's progress and notice through RunState. A run can be
// stopped: the converter is asked to end, and killed when it has not after a grace period.
#pragma once

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

#include "model/run_list.h"
#include "model/run_state.h"
#include "runner/line_splitter.h"

class QTimer;

namespace tessel::app {

class ConversionRunner : public QObject {
  Q_OBJECT

 public:
  // The help text of the preset a stop leaves unfinished.
  static inline const QString kStopped = QStringLiteral("Stopped before it was converted. Convert again to finish it.");

  // Runs the converter at `converterPath` over `list` into the folder `outputRoot` returns at each
  // start; `list` and `run` must outlive the runner.
  ConversionRunner(RunList& list, RunState& run, QString converterPath, std::function<QString()> outputRoot,
                   QObject* parent = nullptr);

  // Returns the path of tesselconv beside the running program's own executable.
  static QString defaultConverterPath();
  // Returns the argument for one row: its path with its project name, as preset_argument makes it.
  static QString presetArgument(const Row& row);

  // Returns the help text of the rows a run leaves unfinished when the converter ends with
  // `status` and `code` (the exit status, or the signal of a crash); empty for a clean exit.
  static QString stopText(QProcess::ExitStatus status, int code);

  // The presets of a run: their arguments and the ids of their rows, in the same order.
  struct Run {
    QStringList arguments;
    QStringList ids;
  };
  // Returns the run of every ready, failed or missing-samples row that has a path; rows whose
  // project folder an earlier one of them would write fail instead, with the reason.
  Run readyRun();
  // Converts the rows readyRun() gives.
  void convertReady();
  // Starts the converter over `presetArguments` unless one runs already or the list is empty;
  // `ids` are the rows they stand for, in the same order.
  void convert(const QStringList& presetArguments, const QStringList& ids = {});
  // Asks the running converter to end, and kills it after the grace period; the preset being
  // converted fails with "Stopped", the ones not reached keep their state. Nothing when idle.
  void stop();
  // Returns true from a stop until the converter has ended.
  bool stopping() const { return stopping_; }
  // Sets how long a stopped converter may take to end before it is killed.
  void setStopGrace(int milliseconds) { stopGrace_ = milliseconds; }
  // Returns the converter program and the output folder a run starts with now.
  const QString& converterPath() const { return converterPath_; }
  QString outputRoot() const { return outputRoot_(); }
  // Sets where the converter's options (after "--app") come from at each start; none until set.
  void setOptions(std::function<QStringList()> options) { options_ = std::move(options); }

 signals:
  // Emitted once the process has ended and every complete line it wrote has been applied.
  void finished();
  // Emitted when a stop has been asked for.
  void stopRequested();

 private:
  void readOutput();
  void finish(int code, QProcess::ExitStatus status);

  RunList& list_;
  RunState& run_;
  QString converterPath_;
  std::function<QString()> outputRoot_;
  std::function<QStringList()> options_;
  QPointer<QProcess> process_;
  QTimer* killTimer_;
  // A converter ends within half a second of the request wherever it is, and takes back what it
  // began; a kill would leave a half project (a temporary file, the record and the lock, no set)
  // for the next run to take over, so it is only for a converter that stopped answering.
  int stopGrace_ = 15000;
  bool stopping_ = false;
  LineSplitter lines_;
  QStringList runIds_;     // the rows of the current run, in the order given to the converter
  QSet<QString> pending_;  // the rows of the run the converter has not started on yet
};

}  // namespace tessel::app
