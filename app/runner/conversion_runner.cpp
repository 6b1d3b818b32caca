#include "runner/conversion_runner.h"

#include <QCoreApplication>
#include <QFileInfo>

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

void ConversionRunner::convertReady() {
  if (converter_.running()) return;
  converter_.setNotice(std::nullopt);
  QStringList arguments;
  for (const Row& row : converter_.rows())
    if (row.status == Status::ready && row.path) arguments.append(presetArgument(row));
  convert(arguments);
}

void ConversionRunner::convert(const QStringList& presetArguments) {
  if (converter_.running() || presetArguments.isEmpty()) return;
  if (!QFileInfo(converterPath_).isFile()) {
    converter_.setNotice(QStringLiteral("The converter is missing from the app."));
    return;
  }
  converter_.setRunning(true);
  converter_.setNotice(std::nullopt);
  lines_ = LineSplitter();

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
    converter_.setNotice(QStringLiteral("Could not start the converter: ") + process->errorString());
    process_ = nullptr;
    process->deleteLater();
    emit finished();
  });
  process->start();
}

void ConversionRunner::readOutput() {
  if (!process_) return;
  for (const QByteArray& line : lines_.feed(process_->readAllStandardOutput()))
    if (const std::optional<QJsonObject> event = parseEvent(line)) applyEvent(converter_, *event);
}

void ConversionRunner::finish() {
  readOutput();  // lines that arrived together with the end of the process
  // Whatever follows the last line feed is an unfinished line and is dropped with the splitter.
  lines_ = LineSplitter();
  if (process_) process_->deleteLater();
  process_ = nullptr;
  converter_.setRunning(false);
  emit finished();
}

}  // namespace tessel::app
