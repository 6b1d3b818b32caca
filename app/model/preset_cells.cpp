// The conversion list's cells: what each column shows of a row, in every role views and screen
// readers ask for, and the column titles. Screen readers read a row cell by cell in model order:
// its name, its status and its figures; the row's header, which no one sees, holds its notes and
// where it is from, for a screen reader's "where am I".
#include <QDir>

#include "model/preset_list.h"
#include "model/quoted.h"

namespace tessel::app {
namespace {

bool isFigureColumn(int column) {
  const TableColumn* listed = tableColumn(column);
  return listed && listed->isFigure();
}

Qt::Alignment alignmentOf(int column) {
  const TableColumn* listed = tableColumn(column);
  return listed ? listed->alignment() : Qt::AlignLeft | Qt::AlignVCenter;
}

// Returns `count` with the word for what it counts, e.g. "1 pad", "16 pads".
QString counted(qint64 count, const QString& one, const QString& many) {
  return QString::number(count) + u' ' + (count == 1 ? one : many);
}

// Returns a figure as screen readers say it, with what it counts: a row is read out cell by cell,
// "Demo Kit. Converted. 16 pads. 4 scenes. 120 BPM.", where bare figures would mean nothing.
QVariant spokenFigure(const Row& row, int column) {
  switch (column) {
    case PresetList::padsColumn:
      return row.out ? QVariant(counted(row.pads, QStringLiteral("pad"), QStringLiteral("pads"))) : QVariant();
    case PresetList::scenesColumn:
      return row.out ? QVariant(counted(row.scenes, QStringLiteral("scene"), QStringLiteral("scenes"))) : QVariant();
    case PresetList::bpmColumn:
      return row.tempo.isEmpty() ? QVariant() : QVariant(row.tempo + QStringLiteral(" BPM"));
    case PresetList::missingColumn:
      return row.missing > 0
                 ? QVariant(counted(row.missing, QStringLiteral("sample missing"), QStringLiteral("samples missing")))
                 : QVariant();
    default:
      return {};
  }
}

}  // namespace

QVariant PresetList::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const Row& row = rows_[index.row()];
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
      return display(row, column);
    case Qt::ToolTipRole:
      return toolTip(row, column);
    case Qt::AccessibleTextRole:
      // The "Open in Live" cell says nothing: its button has its own name, and Enter on the row opens the set.
      return isFigureColumn(column) ? spokenFigure(row, column) : display(row, column);
    case Qt::AccessibleDescriptionRole:
      return description(row, column);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(alignmentOf(column));
    case statusRole:
      return int(row.status);
    case idRole:
      return row.id;
    case outRole:
      return row.out ? QVariant(*row.out) : QVariant();
    case helpRole:
      return row.helpText();
    case titleRole:
      return row.title();
    case kitRole:
      return QVariant::fromValue(row.kit);
    case noteListRole:
      return QVariant::fromValue(row.notes);
    case notesRole:
      return row.noteLines();
    case toneRole:
      if (column == statusColumn) return int(row.status);
      if (column == missingColumn) return int(Status::missing);
      if (column == presetColumn && !row.savedAs.isEmpty()) return int(Status::missing);  // the clash, in orange
      return {};
    default:
      return {};
  }
}

QVariant PresetList::display(const Row& row, int column) const {
  switch (column) {
    case statusColumn:
      return row.statusText();
    case presetColumn:
      if (const QString folder = row.projectFolderElsewhere(); !folder.isEmpty())
        return row.title() + QStringLiteral(" \u2192 saved in ") + quoted(folder);
      return row.savedAs.isEmpty() ? row.title()
                                   : row.title() + QStringLiteral(" \u2192 saved as ") + quoted(row.savedAs);
    case padsColumn:
      return row.out ? QVariant(QString::number(row.pads)) : QVariant();
    case scenesColumn:
      return row.out ? QVariant(QString::number(row.scenes)) : QVariant();
    case bpmColumn:
      return row.tempo;
    case missingColumn:
      return row.missing > 0 ? QVariant(QString::number(row.missing)) : QVariant();
    default:
      return {};
  }
}

QVariant PresetList::toolTip(const Row& row, int column) const {
  if (column == presetColumn) {
    // The whole name, which a narrow column cuts short, and where the preset comes from.
    QStringList lines{row.title()};
    if (!row.name.isEmpty()) lines.append(QStringLiteral("Blackbox preset: ") + row.folderName());
    if (row.path) lines.append(QDir::toNativeSeparators(*row.path));
    return lines.join(u'\n');
  }
  if (column != statusColumn) return {};
  QStringList lines = row.noteLines();
  if (const QString help = row.helpText(); !help.isEmpty()) lines.prepend(help);
  return lines.isEmpty() ? QVariant() : QVariant(lines.join(u'\n'));
}

QVariant PresetList::description(const Row& row, int column) const {
  switch (column) {
    case statusColumn:
      return toolTip(row, column).toString();
    case presetColumn:
      // Read after the row at every move: one short line, the reason a row failed or what to do
      // about missing samples. The notes and the path are the row header's, read on request.
      return row.helpText();
    case openColumn:
      return row.out ? QStringLiteral("Opens %1 in Ableton Live").arg(quoted(row.title())) : QString();
    default:
      return QString();
  }
}

QString PresetList::rowDetails(const Row& row) const {
  QStringList lines = row.noteLines();
  if (const QString from = toolTip(row, presetColumn).toString().section(u'\n', 1); !from.isEmpty()) lines.append(from);
  return lines.join(u'\n');
}

QVariant PresetList::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) {
    // The hidden row header: what a screen reader's "where am I" adds to the row, not read at every move.
    if (role != Qt::AccessibleTextRole || section < 0 || section >= rows_.size()) return {};
    return rowDetails(rows_[section]);
  }
  const TableColumn* listed = tableColumn(section);
  if (!listed) return {};
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(listed->alignment());
  if (role == Qt::AccessibleTextRole && section == openColumn) return QStringLiteral("Open in Live");
  if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
  return listed->titleText();
}

}  // namespace tessel::app
