// Running `tesselconv --app --existing` and reading the projects it lists.
#include "runner/existing_check.h"

#include <QFileInfo>
#include <QProcess>

#include "driver/app_protocol.h"
#include "runner/line_splitter.h"

namespace tessel::app {

// Runs the converter to its end while the caller waits, then parses what it printed and matches
// each event to `ids` through existingProject. Lines that give no event or no project are skipped.
QList<ExistingProject> findExistingProjects(const QString& converterPath, const QString& outputRoot,
                                            const QStringList& arguments, const QStringList& ids, int patience) {
  if (arguments.isEmpty() || !QFileInfo(converterPath).isFile()) return {};
  QProcess process;
  process.setProgram(converterPath);
  process.setArguments(QStringList{QStringLiteral("--app"), QStringLiteral("--existing"), outputRoot} + arguments);
  process.setStandardErrorFile(QProcess::nullDevice());
  process.start();
  // False after a failed start as well as after a timeout; the second wait lets a killed process
  // end before `process` is destroyed.
  if (!process.waitForFinished(patience)) {
    process.kill();
    process.waitForFinished();
    return {};
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return {};
  QList<ExistingProject> found;
  LineSplitter lines;
  // All output is fed in one go, and only lines ended by a line feed come back.
  for (const QByteArray& line : lines.feed(process.readAllStandardOutput()))
    if (const std::optional<ExistingEvent> event =
            read_existing_event(std::string_view(line.constData(), std::size_t(line.size()))))
      if (std::optional<ExistingProject> project = existingProject(*event, ids)) found.append(std::move(*project));
  return found;
}

}  // namespace tessel::app
