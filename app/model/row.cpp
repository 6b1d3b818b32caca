// One preset of the conversion list: its derived values (title, rank, tempo) and the texts
// the table and the details area show for it.
#include "model/row.h"

#include <QFileInfo>
#include <QLocale>
#include <cmath>

#include "driver/discovery.h"
#include "driver/project_name.h"
#include "files/path_text.h"
#include "model/failure_words.h"
#include "model/quoted.h"

namespace tessel::app {

QString Row::folderName() const { return path ? QFileInfo(*path).fileName() : id; }

QString Row::title() const { return name.isEmpty() ? folderName() : name; }

QString Row::effectiveProjectName() const { return savedAs.isEmpty() ? projectName() : savedAs; }

QString Row::projectName() const {
  // As the converter names the project of this row's argument (see ConversionRunner::presetArgument).
  DiscoveredPreset preset{path_from_utf8(path.value_or(id).toStdString()), std::nullopt};
  if (!name.isEmpty()) preset.name_override = given_project_name(name.toStdString());
  return QString::fromStdString(project_name(preset));
}

QString Row::projectFolderElsewhere() const {
  if (!out) return {};
  const QString folder = QFileInfo(QFileInfo(*out).path()).fileName();
  // Compared with the name as the row shows it: a name no folder can have was made safe, and
  // the row says so.
  return folder == QString::fromStdString(project_folder_name(title().toStdString())) ? QString() : folder;
}

int Row::statusRank() const { return tessel::app::statusRank(status); }

double Row::bpm() const {
  // The whole text must be one number: no blanks around it, nothing after it, and never the
  // user's locale. QLocale::c() alone would skip surrounding blanks and accept group separators.
  if (tempo.isEmpty() || tempo.front().isSpace() || tempo.back().isSpace()) return 0;
  QLocale c = QLocale::c();
  c.setNumberOptions(QLocale::RejectGroupSeparator);
  bool ok = false;
  const double value = c.toDouble(tempo, &ok);
  // A NaN would break every ordering by tempo, so it reads as no tempo.
  return ok && !std::isnan(value) ? value : 0;
}

Row Row::resetTo(Status newStatus) const {
  Row fresh;
  fresh.id = id;
  fresh.path = path;
  fresh.name = name;
  fresh.savedAs = savedAs;
  fresh.serial = serial;
  fresh.status = newStatus;
  return fresh;
}

namespace {

// Returns what one note says did not carry over, from its "… is not carried over" or "… are not
// carried over" at the start of its first clause ("reverb settings"); empty when it says it otherwise.
QString notCarriedSubject(const Note& note) {
  const QString clause = note.text.section(u';', 0, 0).trimmed();
  for (const QLatin1String ending : {QLatin1String(" are not carried over"), QLatin1String(" is not carried over")})
    if (clause.endsWith(ending) && clause.size() > ending.size()) return clause.chopped(ending.size());
  return {};
}

}  // namespace

QString Row::statusText() const {
  const QString label = status == Status::failed && stopped ? QStringLiteral("Stopped") : statusLabel(status);
  if (notes.isEmpty()) return label;
  // What the set lacks, said as such: one thing by its name when the note gives one, else counted.
  const QString subject = notes.size() == 1 ? notCarriedSubject(notes.first()) : QString();
  const QString lacks = !subject.isEmpty()  ? subject + QStringLiteral(" not carried over")
                        : notes.size() == 1 ? QStringLiteral("1 thing not carried over")
                                            : QStringLiteral("%1 things not carried over").arg(notes.size());
  return label + QStringLiteral(" \u00b7 ") + lacks;
}

QString Row::helpText() const {
  if (error) return failureWords(*error, errorKind, errorOffset);
  if (!savedAs.isEmpty() && status == Status::ready)
    return QStringLiteral(
               "Another preset in the list is saved as %1, which is the same folder on most disks; this one "
               "will be saved as %2. Rename either to choose another name.")
        .arg(quoted(projectName()), quoted(savedAs));
  if (missing >= 1) {
    const QString samples =
        missing == 1 ? QStringLiteral("1 missing sample") : QStringLiteral("%1 missing samples").arg(missing);
    const QString tracks =
        silent == 1 ? QStringLiteral("1 silent track") : QStringLiteral("%1 silent tracks").arg(silent);
    return samples + QStringLiteral(", ") + tracks + QStringLiteral(". Use Pack on the Blackbox, then convert again.");
  }
  return {};
}

QStringList Row::noteLines() const {
  QStringList lines;
  for (const Note& note : notes)
    lines.append(note.pad.isEmpty() ? note.text : note.pad + QStringLiteral(": ") + note.text);
  return lines;
}

}  // namespace tessel::app
