// Projects from other presets: read from the converter's lines, shown as text, and turned with
// the user's answer into the arguments of the run.
#include "model/existing_projects.h"

#include <QLocale>
#include <algorithm>

#include "driver/project_name.h"

namespace tessel::app {

// The line's index is a position in `runIds`, so the list must keep the order in which the
// converter got its presets. With three ids, index 2 picks the last one and index 3 gives nothing;
// an empty list rejects every line.
std::optional<ExistingProject> existingProject(const ExistingEvent& line, const QStringList& runIds) {
  if (line.index >= std::size_t(runIds.size())) return std::nullopt;
  const auto text = [](const std::optional<std::string>& utf8) { return QString::fromStdString(utf8.value_or("")); };
  ExistingProject project{runIds[qsizetype(line.index)],
                          QString::fromStdString(line.project),
                          text(line.from),
                          text(line.volume),
                          std::nullopt,
                          QString::fromStdString(line.free)};
  // The record's seconds are held as a UTC time here; convertedText turns them into local time
  // only for display.
  if (line.converted) project.converted = QDateTime::fromSecsSinceEpoch(*line.converted, Qt::UTC);
  return project;
}

QString freeProjectFolder(const ExistingProject& project) {
  return QString::fromStdString(project_folder_name(safe_project_name(project.freeName.toStdString())));
}

QString originText(const ExistingProject& project) {
  // The preset folder is tested first, so a card name without a folder is never shown by itself.
  if (project.from.isEmpty()) return QStringLiteral("no record of its preset");
  if (project.volume.isEmpty()) return project.from;
  return QStringLiteral("%1 (card %2)").arg(project.from, project.volume);
}

QString convertedText(const ExistingProject& project) {
  if (!project.converted) return {};
  return QLocale().toString(project.converted->toLocalTime(), QLocale::ShortFormat);
}

QStringList argumentsAfter(ExistingChoice choice, const QStringList& arguments, const QStringList& ids,
                           const QList<ExistingProject>& existing) {
  if (choice == ExistingChoice::cancel) return {};
  if (choice == ExistingChoice::replace) return arguments;
  // Arguments and ids are paired by position, and the loop stops at the shorter list: with three
  // arguments and two ids, the third argument passes through unchanged.
  QStringList after = arguments;
  for (qsizetype i = 0; i < after.size() && i < ids.size(); ++i) {
    // The first entry with the id decides; a preset with no entry keeps its argument, including a
    // project name it already carries.
    const auto found = std::ranges::find(existing, ids[i], &ExistingProject::id);
    if (found == existing.end()) continue;
    // The path alone, then the free name: a project name the row had gives way to it.
    const std::string argument = after[i].toStdString();
    after[i] = QString::fromStdString(
        preset_argument(split_preset_argument(argument).location, found->freeName.toStdString()));
  }
  return after;
}

}  // namespace tessel::app
