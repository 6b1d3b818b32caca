// Starting, following and stopping the converter process, and applying its event lines.
#include "runner/conversion_runner.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include "driver/app_protocol.h"
#include "model/notices.h"
#include "runner/event.h"
#include "runner/stop_request.h"

namespace tessel::app {

ConversionRunner::ConversionRunner(RunList& list, RunState& run, QString converterPath,
                                   std::function<QString()> outputRoot, QObject* parent)
    : QObject(parent),
      list_(list),
      run_(run),
      converterPath_(std::move(converterPath)),
      outputRoot_(std::move(outputRoot)),
      killTimer_(new QTimer(this)) {
  killTimer_->setSingleShot(true);
  connect(killTimer_, &QTimer::timeout, this, [this] {
    if (process_) process_->kill();
  });
}

QString ConversionRunner::defaultConverterPath() {
#ifdef Q_OS_WIN
  const QString name = QStringLiteral("tesselconv.exe");
#else
  const QString name = QStringLiteral("tesselconv");
#endif
  // In a macOS bundle this is Contents/MacOS, where the converter is copied too.
  return QCoreApplication::applicationDirPath() + u'/' + name;
}

QString ConversionRunner::presetArgument(const Row& row) {
  const QString path = row.path.value_or(QString());
  const QString project = row.savedAs.isEmpty() ? row.name : row.savedAs;
  return QString::fromStdString(preset_argument(path.toStdString(), project.toStdString()));
}

QString ConversionRunner::stopText(QProcess::ExitStatus status, int code) {
  if (status == QProcess::CrashExit) {
#ifdef Q_OS_WIN
    return QStringLiteral("The converter stopped unexpectedly (exception 0x%1).").arg(uint(code), 8, 16, QChar(u'0'));
#else
    return QStringLiteral("The converter stopped unexpectedly (signal %1).").arg(code);
#endif
  }
  if (code != 0) return QStringLiteral("The converter stopped unexpectedly (exit status %1).").arg(code);
  return {};
}

ConversionRunner::Run ConversionRunner::readyRun() {
  if (run_.running()) return {};
  Notices(run_).clear();
  Run run;
  for (const Row& row : list_.rowsToConvert()) {
    run.arguments.append(presetArgument(row));
    run.ids.append(row.id);
  }
  return run;
}

void ConversionRunner::convertReady() {
  const Run run = readyRun();
  convert(run.arguments, run.ids);
}

void ConversionRunner::convert(const QStringList& presetArguments, const QStringList& ids) {
  if (run_.running() || presetArguments.isEmpty()) return;
  if (!QFileInfo(converterPath_).isFile()) {
    Notices(run_).converterMissing();
    return;
  }
  run_.start(int(presetArguments.size()));
  Notices(run_).clear();
  lines_ = LineSplitter();
  runIds_ = ids;
  pending_ = QSet<QString>(ids.begin(), ids.end());
  stopping_ = false;

  auto* process = new QProcess(this);
  process_ = process;
  process->setProgram(converterPath_);
  const QStringList options = options_ ? options_() : QStringList();
  process->setArguments(QStringList{QStringLiteral("--app")} + options + QStringList{outputRoot_()} + presetArguments);
  process->setProcessChannelMode(QProcess::SeparateChannels);
  process->setInputChannelMode(QProcess::ForwardedInputChannel);
  // Standard error is never read: sending it nowhere means a chatty converter cannot block on it.
  process->setStandardErrorFile(QProcess::nullDevice());
  prepareForStopRequests(*process);
  connect(process, &QProcess::readyReadStandardOutput, this, &ConversionRunner::readOutput);
  connect(process, &QProcess::finished, this, &ConversionRunner::finish);
  connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart || process != process_) return;
    run_.end();
    Notices(run_).converterNotStarted(process->errorString());
    process_ = nullptr;
    process->deleteLater();
    emit finished();
  });
  process->start();
}

void ConversionRunner::stop() {
  if (!process_ || stopping_) return;
  stopping_ = true;
  emit stopRequested();
  if (!requestStop(*process_)) {
    process_->kill();
    return;
  }
  killTimer_->start(stopGrace_);
}

void ConversionRunner::readOutput() {
  if (!process_) return;
  for (const QByteArray& line : lines_.feed(process_->readAllStandardOutput())) {
    const std::optional<RunEvent> event = parseEvent(line);
    if (!event) continue;
    applyEvent(list_, run_, *event, runIds_);
    if (isConvertingEvent(*event)) {
      if (const std::optional<QString> id = eventRowId(*event, runIds_)) pending_.remove(*id);
      run_.advance();
    }
  }
}

void ConversionRunner::finish(int code, QProcess::ExitStatus status) {
  readOutput();  // lines that arrived together with the end of the process
  killTimer_->stop();
  // Whatever follows the last line feed is an unfinished line and is dropped with the splitter.
  lines_ = LineSplitter();
  if (process_) process_->deleteLater();
  process_ = nullptr;
  // A preset left converting never gets its result. After a stop the presets not reached keep
  // their state; after a crash or a failing exit they fail too.
  const QString crashed = stopText(status, code);
  if (stopping_)
    list_.failUnfinished({}, kStopped, true);
  else if (crashed.isEmpty())
    list_.failUnfinished({}, QStringLiteral("The converter ended without a result for this preset."));
  else
    list_.failUnfinished(pending_, crashed);
  runIds_.clear();
  pending_.clear();
  stopping_ = false;
  run_.end();
  emit finished();
}

}  // namespace tessel::app
