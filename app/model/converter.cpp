// The conversion list model: its rows as table cells and roles, and the list operations
// (add, remove, rename, clear, sort, and the runner's updates) with the model's notifications.
#include "model/converter.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <numeric>

#include "model/preset_discovery.h"
#include "model/quoted.h"
#include "model/text_compare.h"

namespace tessel::app {
namespace {

// Holds the conversion list in rows_ and computes each table cell from its Row on demand. Edits of
// rows_ are paired with the model notifications views need; add, remove, rename and undo then call
// resolveClashes, so that savedAs fits the names again. Callers address rows by id and the code by
// index, with indexOf joining the two, and an index holds only until rows move. removed_ keeps the
// last removal for undo until an add, a rename or the start of a run discards it. While running_
// is set, the user's edits are refused.
const QString kNoPresetNotice = QStringLiteral("No Blackbox preset found (drop a folder that contains preset.xml).");

// The category covers no-break and other Unicode spaces; a tab is a control character and has to
// be named separately.
bool isBlankOrTab(QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; }

// Returns `text` without leading and trailing space characters and tabs; line breaks stay.
QString trimBlanks(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && isBlankOrTab(text[begin])) ++begin;
  while (end > begin && isBlankOrTab(text[end - 1])) --end;
  return text.mid(begin, end - begin);
}

// This is a range test, so the right-aligned columns must keep adjoining numbers, from padsColumn
// to missingColumn.
bool isNumberColumn(int column) { return column >= Converter::padsColumn && column <= Converter::missingColumn; }

}  // namespace

Converter::Converter(QObject* parent) : QAbstractTableModel(parent) {}

// Columns without a case, openColumn among them, have no sort field.
std::optional<SortField> Converter::sortField(int column) {
  switch (column) {
    case statusColumn:
      return SortField::status;
    case presetColumn:
      return SortField::title;
    case padsColumn:
      return SortField::pads;
    case scenesColumn:
      return SortField::scenes;
    case bpmColumn:
      return SortField::bpm;
    case missingColumn:
      return SortField::missing;
    default:
      return std::nullopt;
  }
}

// A valid parent is a cell, and cells of a table have no children, hence 0.
int Converter::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int Converter::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columnCount_; }

QVariant Converter::data(const QModelIndex& index, int role) const {
  // Rejects indexes of another model or outside the table, which keeps the row access below within
  // range.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const Row& row = rows_[index.row()];
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
      return display(row, column);
    case Qt::ToolTipRole:
      return toolTip(row, column);
    case Qt::AccessibleTextRole:
      // The open column displays no text, so assistive tools need a label of its own here.
      return column == openColumn && row.out ? QVariant(QStringLiteral("Open in Live")) : display(row, column);
    case Qt::AccessibleDescriptionRole:
      return description(row, column);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue((isNumberColumn(column) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    // From here to notesRole the answer depends on the row alone, so any of its cells can be
    // asked.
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
    case notesRole:
      return row.noteLines();
    case toneRole:
      if (column == statusColumn) return int(row.status);
      // Given even when nothing is missing, as display leaves that cell blank.
      if (column == missingColumn) return int(Status::missing);
      if (column == presetColumn && !row.savedAs.isEmpty()) return int(Status::missing);  // the clash, in orange
      return {};
    default:
      return {};
  }
}

QVariant Converter::display(const Row& row, int column) const {
  switch (column) {
    case statusColumn:
      return row.statusText();
    case presetColumn:
      return row.savedAs.isEmpty() ? row.title()
                                   : row.title() + QStringLiteral(" \u2192 saved as ") + quoted(row.savedAs);
    case padsColumn:
      // A row without output shows a blank instead of a number that would read as a real count.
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

QVariant Converter::toolTip(const Row& row, int column) const {
  if (column == presetColumn) {
    // The whole name, which a narrow column cuts short, and where the preset comes from.
    QStringList lines{row.title()};
    // rename leaves name empty when it equals the folder's name, so this line appears only where
    // the two can differ.
    if (!row.name.isEmpty()) lines.append(QStringLiteral("Blackbox preset: ") + row.folderName());
    if (row.path) lines.append(QDir::toNativeSeparators(*row.path));
    return lines.join(u'\n');
  }
  if (column != statusColumn) return {};
  QStringList lines = row.noteLines();
  if (const QString help = row.helpText(); !help.isEmpty()) lines.prepend(help);
  // An empty QVariant, unlike an empty list of lines, tells the view there is no tooltip.
  return lines.isEmpty() ? QVariant() : QVariant(lines.join(u'\n'));
}

QVariant Converter::description(const Row& row, int column) const {
  switch (column) {
    case statusColumn:
      return toolTip(row, column).toString();
    case presetColumn: {
      // The focused cell as the user moves through the list: what became of the preset, then where it is from.
      QStringList lines{row.statusText()};
      if (const QString help = row.helpText(); !help.isEmpty()) lines.append(help);
      lines += row.noteLines();
      // Relies on toolTip putting the title on its first line: section 1 onwards skips it, leaving
      // the folder name and path, or nothing when there is only a title.
      if (const QString from = toolTip(row, column).toString().section(u'\n', 1); !from.isEmpty()) lines.append(from);
      return lines.join(u'\n');
    }
    case openColumn:
      return row.out ? QStringLiteral("Opens %1 in Ableton Live").arg(quoted(row.title())) : QString();
    default:
      return QString();
  }
}

QVariant Converter::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue((isNumberColumn(section) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  // The visible header of this column is empty, so only assistive tools get its name.
  if (role == Qt::AccessibleTextRole && section == openColumn) return QStringLiteral("Open in Live");
  if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
  switch (section) {
    case statusColumn:
      return QStringLiteral("Status");
    case presetColumn:
      return QStringLiteral("Preset");
    case padsColumn:
      return QStringLiteral("Pads");
    case scenesColumn:
      return QStringLiteral("Scenes");
    case bpmColumn:
      return QStringLiteral("BPM");
    case missingColumn:
      return QStringLiteral("Missing");
    default:
      return QString();
  }
}

qsizetype Converter::indexOf(const QString& id) const {
  for (qsizetype i = 0; i < rows_.size(); ++i)
    if (textEqual(rows_[i].id, id)) return i;
  return -1;
}

int Converter::readyCount() const { return static_cast<int>(std::ranges::count(rows_, Status::ready, &Row::status)); }

int Converter::convertibleCount() const {
  return static_cast<int>(std::ranges::count_if(rows_, [](const Row& row) { return isConvertible(row.status); }));
}

void Converter::add(const QStringList& locations) {
  if (running_) return setNotice(kAddWhileRunning);
  // Happens before the search, so an add that finds nothing also ends the chance to undo.
  forgetUndo();
  setNotice(std::nullopt);
  QStringList found;
  for (const QString& location : locations) found += findPresets(location);
  if (found.isEmpty()) {
    setNotice(kNoPresetNotice);
    return;
  }
  // The same folder again is skipped; another folder of the same name is a row of its own.
  QList<Row> added;
  // Looks at the rows of this call too, since two locations given together may lead to the same
  // folder.
  const auto listed = [&](auto same) { return std::ranges::any_of(rows_, same) || std::ranges::any_of(added, same); };
  for (const QString& folder : found) {
    const QString clean = QDir::cleanPath(folder);
    if (listed([&](const Row& r) { return r.path && textEqual(QDir::cleanPath(*r.path), clean); })) continue;
    Row row;
    row.id = QFileInfo(clean).fileName();
    // Ids must be unique, because indexOf stops at the first match. With "/a/Kit" listed as "Kit",
    // "/b/Kit" gets its whole path as id.
    if (listed([&](const Row& r) { return textEqual(r.id, row.id); })) row.id = clean;
    row.path = folder;
    added.append(row);
  }
  append(added);
  resolveClashes();
}

void Converter::remove(const QSet<QString>& ids) {
  if (running_) return;
  QList<std::pair<qsizetype, Row>> taken;
  // Copies the rows with their original places, in ascending order, before anything moves; undo
  // depends on both.
  for (qsizetype i = 0; i < rows_.size(); ++i)
    if (ids.contains(rows_[i].id)) taken.append({i, rows_[i]});
  if (taken.isEmpty()) return;
  // Walk backwards so each removal leaves the indexes still to visit unchanged.
  for (qsizetype last = rows_.size() - 1; last >= 0;) {
    if (!ids.contains(rows_[last].id)) {
      --last;
      continue;
    }
    // Neighbouring rows go in one step, under one notification. Removing places 1, 2 and 4 of five
    // rows takes 4 to 4 first, then 1 to 2.
    qsizetype first = last;
    while (first > 0 && ids.contains(rows_[first - 1].id)) --first;
    beginRemoveRows({}, int(first), int(last));
    rows_.remove(first, last - first + 1);
    endRemoveRows();
    last = first - 1;
  }
  // A removed row may free its name, so that one saved as "Kit 2" goes back to "Kit".
  resolveClashes();
  keepForUndo(std::move(taken));
}

bool Converter::rename(const QString& id, const QString& newName) {
  if (running_) return false;
  const qsizetype index = indexOf(id);
  if (index < 0) return false;
  // Works on a copy, so a refused rename leaves the listed row untouched.
  Row renamed = rows_[index];
  const QString trimmed = trimBlanks(newName);
  // An empty name means the row has none of its own; typing the folder's name or only blanks leads
  // there.
  renamed.name = textEqual(trimmed, renamed.folderName()) ? QString() : trimmed;
  renamed.savedAs.clear();
  for (qsizetype other = 0; other < rows_.size(); ++other) {
    // Compares with the name the other row is really saved as, so a "Kit" saved as "Kit 2" blocks
    // "Kit 2".
    if (other == index || !sameFolderName(rows_[other].effectiveProjectName(), renamed.projectName())) continue;
    setNotice(QStringLiteral("%1 is not renamed: another preset in the list is saved as %2.")
                  .arg(quoted(rows_[index].title()), quoted(rows_[other].projectName())));
    return false;
  }
  setNotice(std::nullopt);
  forgetUndo();
  // Results made under the old name no longer apply, so the row becomes ready to convert again.
  if (renamed.status != Status::ready) renamed = renamed.resetTo(Status::ready);
  rows_[index] = renamed;
  changed(index);
  resolveClashes();
  return true;
}

void Converter::clear() {
  if (running_ || rows_.isEmpty()) return;
  QList<std::pair<qsizetype, Row>> taken;
  for (qsizetype i = 0; i < rows_.size(); ++i) taken.append({i, rows_[i]});
  beginResetModel();
  rows_.clear();
  endResetModel();
  keepForUndo(std::move(taken));
}

void Converter::keepForUndo(QList<std::pair<qsizetype, Row>> removed) {
  const qsizetype count = removed.size();
  // Reads the list before the move below empties it.
  const QString what = count == 1 ? quoted(removed.first().second.title()) : QStringLiteral("%1 presets").arg(count);
  // Replaces any earlier removal, so only the latest one can be undone.
  removed_ = std::move(removed);
  setNotice(QStringLiteral("Removed %1 from the list.").arg(what));
  emit undoChanged();
}

void Converter::forgetUndo() {
  if (removed_.isEmpty()) return;
  removed_.clear();
  emit undoChanged();
}

void Converter::undo() {
  if (running_ || removed_.isEmpty()) return;
  // Ascending places: each row goes back where it was among the rows before it.
  for (const auto& [place, row] : std::exchange(removed_, {})) {
    // Places count from the full list. With A and D left of A to E, B returns to 1, C to 2 and E
    // to 4, which restores the order. The limit keeps the place inside the list.
    const int at = int(std::min(place, rows_.size()));
    beginInsertRows({}, at, at);
    // Inserted directly and not through append, so the row keeps its serial and with it its
    // earlier claim to a name.
    rows_.insert(at, row);
    endInsertRows();
  }
  resolveClashes();
  setNotice(std::nullopt);
  emit undoChanged();
}

void Converter::sortBy(const QList<SortKey>& keys) {
  // Must come before the sort, because views save their persistent indexes on this signal.
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // Ids are unique, so each persistent index finds its row again wherever the sort moved it.
  const QModelIndexList before = persistentIndexList();
  QStringList beforeIds;
  for (const QModelIndex& index : before) beforeIds.append(rows_[index.row()].id);
  sortRows(rows_, keys);
  QModelIndexList after;
  for (qsizetype i = 0; i < before.size(); ++i)
    after.append(this->index(int(indexOf(beforeIds[i])), before[i].column()));
  // The two lists are matched by position, so both must follow the order of persistentIndexList.
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void Converter::storeRow(const Row& row) {
  const qsizetype index = indexOf(row.id);
  if (index < 0) {
    append({row});
    resolveClashes();
    return;
  }
  // Replaces the whole row, serial and savedAs included; clashes are not worked out again on this
  // path.
  rows_[index] = row;
  changed(index);
}

void Converter::setRunning(bool running) {
  if (running_ == running) return;
  if (running) forgetUndo();
  // Set before the signal, so receivers that ask the model see the new state.
  running_ = running;
  emit runningChanged(running_);
}

void Converter::setProgress(int current, int total) {
  if (progress_ == std::pair{current, total}) return;
  progress_ = {current, total};
  emit progressChanged();
}

void Converter::failUnfinished(const QSet<QString>& ids, const QString& error, bool stopped) {
  for (qsizetype i = 0; i < rows_.size(); ++i) {
    Row& row = rows_[i];
    // A row being converted fails whether or not it is in ids; a row still waiting fails only if
    // it belonged to this run.
    const bool unfinished = row.status == Status::converting || (isConvertible(row.status) && ids.contains(row.id));
    if (!unfinished) continue;
    row = row.resetTo(Status::failed);
    // The error goes in after the reset, which replaces the whole row.
    row.error = error;
    row.stopped = stopped;
    changed(i);
  }
}

QStringList Converter::withoutProjectClashes(const QStringList& ids) {
  QStringList kept;
  QList<Row> keptRows;
  for (const QString& id : ids) {
    const qsizetype index = indexOf(id);
    // An id no longer in the list is left out of the result without a message.
    if (index < 0) continue;
    const Row& row = rows_[index];
    const auto clash = std::ranges::find_if(keptRows, [&](const Row& earlier) {
      return sameFolderName(earlier.effectiveProjectName(), row.effectiveProjectName());
    });
    // The order of ids decides: the first row to claim a folder stays in the run, and a later one
    // with the same folder is marked failed and left out.
    if (clash == keptRows.end()) {
      kept.append(id);
      keptRows.append(row);
      continue;
    }
    Row failed = row.resetTo(Status::failed);
    failed.error = QStringLiteral("Another preset in the list is saved as %1 (%2). Rename one of them.")
                       .arg(quoted(clash->effectiveProjectName()), quoted(clash->folderName()));
    rows_[index] = failed;
    changed(index);
  }
  return kept;
}

void Converter::setNotice(const std::optional<QString>& notice) {
  // An unchanged notice sends no signal.
  if (notice_ == notice) return;
  notice_ = notice;
  emit noticeChanged();
}

void Converter::append(const QList<Row>& rows) {
  if (rows.isEmpty()) return;
  const int first = int(rows_.size());
  // The last index is inclusive: three rows added to five are announced as 5 to 7.
  beginInsertRows({}, first, first + int(rows.size()) - 1);
  for (Row row : rows) {
    // Serials record the order of arrival and survive sorting, so sorting the table never changes
    // which row keeps a contested name.
    row.serial = nextSerial_++;
    rows_.append(row);
  }
  endInsertRows();
}

void Converter::resolveClashes() {
  // In the order the rows came in, each keeps its project name unless an earlier one has it, as a
  // disk that ignores case and composition sees names; then it takes the first free "Name 2", "Name 3"….
  QList<qsizetype> order(rows_.size());
  std::iota(order.begin(), order.end(), 0);
  // Sorts indexes only; the rows stay where the user sees them.
  std::ranges::stable_sort(order, {}, [&](qsizetype i) { return rows_[i].serial; });
  QStringList taken;
  const auto isTaken = [&](const QString& name) {
    return std::ranges::any_of(taken, [&](const QString& t) { return sameFolderName(t, name); });
  };
  for (const qsizetype i : order) {
    const QString base = rows_[i].projectName();
    QString chosen = base;
    // Each try starts again from the base name. Three rows called "Kit" become "Kit", "Kit 2" and
    // "Kit 3", and a later one whose own name is "Kit 2" becomes "Kit 2 2".
    for (int n = 2; isTaken(chosen); ++n) chosen = base + QStringLiteral(" %1").arg(n);
    taken.append(chosen);
    const QString savedAs = chosen == base ? QString() : chosen;
    // Only rows whose saved name changed are announced, which spares views needless repainting.
    if (rows_[i].savedAs == savedAs) continue;
    rows_[i].savedAs = savedAs;
    changed(i);
  }
}

void Converter::changed(qsizetype index) {
  // Covers every column, because one field can affect several cells and their tooltips.
  emit dataChanged(this->index(int(index), 0), this->index(int(index), columnCount_ - 1));
}

}  // namespace tessel::app
