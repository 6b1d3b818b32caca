#include "runner/conversion_runner.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>

#include "runner/event.h"

namespace tessel::app {

ConversionRunner::ConversionRunner(Converter& converter, QString converterPath, std::function<QString()> outputRoot,
                                   QObject* parent)
    : QObject(parent),
      converter_(converter),
      converterPath_(std::move(converterPath)),
      outputRoot_(std::move(outputRoot)) {}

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
  return row.name.isEmpty() ? path : path + QStringLiteral("::") + row.name;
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

void ConversionRunner::convertReady() {
  if (converter_.running()) return;
  converter_.setNotice(std::nullopt);
  QStringList arguments;
  QSet<QString> ids;
  for (const Row& row : converter_.rows()) {
    if (!isConvertible(row.status) || !row.path) continue;
    arguments.append(presetArgument(row));
    ids.insert(row.id);
  }
  convert(arguments, ids);
}

void ConversionRunner::convert(const QStringList& presetArguments, const QSet<QString>& ids) {
  if (converter_.running() || presetArguments.isEmpty()) return;
  if (!QFileInfo(converterPath_).isFile()) {
    converter_.setNotice(QStringLiteral("The converter is missing from the app."));
    return;
  }
  converter_.setProgress(0, int(presetArguments.size()));
  converter_.setRunning(true);
  converter_.setNotice(std::nullopt);
  lines_ = LineSplitter();
  runIds_ = ids;

  auto* process = new QProcess(this);
  process_ = process;
  process->setProgram(converterPath_);
  process->setArguments(QStringList{QStringLiteral("--app"), outputRoot_()} + presetArguments);
  process->setProcessChannelMode(QProcess::SeparateChannels);
  process->setInputChannelMode(QProcess::ForwardedInputChannel);
  // Standard error is never read: sending it nowhere means a chatty converter cannot block on it.
  process->setStandardErrorFile(QProcess::nullDevice());
  connect(process, &QProcess::readyReadStandardOutput, this, &ConversionRunner::readOutput);
  connect(process, &QProcess::finished, this, &ConversionRunner::finish);
  connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart || process != process_) return;
    converter_.setRunning(false);
    converter_.setProgress(0, 0);
    converter_.setNotice(QStringLiteral("Could not start the converter: ") + process->errorString());
    process_ = nullptr;
    process->deleteLater();
    emit finished();
  });
  process->start();
}

void ConversionRunner::readOutput() {
  if (!process_) return;
  for (const QByteArray& line : lines_.feed(process_->readAllStandardOutput())) {
    const std::optional<QJsonObject> event = parseEvent(line);
    if (!event) continue;
    applyEvent(converter_, *event);
    if (isConvertingEvent(*event)) {
      const auto [current, total] = converter_.progress();
      converter_.setProgress(std::min(current + 1, total), total);
    }
  }
}

void ConversionRunner::finish(int code, QProcess::ExitStatus status) {
  readOutput();  // lines that arrived together with the end of the process
  // Whatever follows the last line feed is an unfinished line and is dropped with the splitter.
  lines_ = LineSplitter();
  if (process_) process_->deleteLater();
  process_ = nullptr;
  // A preset left converting never gets its result; after a crash or a failing exit, neither do
  // the presets the converter had not reached.
  const QString stopped = stopText(status, code);
  if (stopped.isEmpty())
    converter_.failUnfinished({}, QStringLiteral("The converter ended without a result for this preset."));
  else
    converter_.failUnfinished(runIds_, stopped);
  runIds_.clear();
  converter_.setProgress(0, 0);
  converter_.setRunning(false);
  emit finished();
}

}  // namespace tessel::app
