// The conversion list model: its rows and the list operations (add, remove, rename, clear,
// undo, sort, and a run's updates) with the model's notifications.
#include "model/preset_list.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "model/clash_policy.h"
#include "model/notices.h"
#include "model/summary.h"
#include "model/text_compare.h"

namespace tessel::app {
namespace {

bool isBlankOrTab(QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; }

// Returns `text` without leading and trailing space characters and tabs; line breaks stay.
QString trimBlanks(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && isBlankOrTab(text[begin])) ++begin;
  while (end > begin && isBlankOrTab(text[end - 1])) --end;
  return text.mid(begin, end - begin);
}

// Returns true when the clean paths `a` and `b` are one folder: spelled alike, or canonically
// equivalent where the disk sees one folder. A disk that keeps both spellings apart lists both
// names in their folder, and then they are two presets.
bool sameFolder(const QString& a, const QString& b) {
  if (a == b) return true;
  if (!textEqual(a, b)) return false;
  const QFileInfo first(a), second(b);
  if (!textEqual(first.path(), second.path()) || first.fileName() == second.fileName()) return true;
  const QStringList names = QDir(first.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
  return !(names.contains(first.fileName()) && names.contains(second.fileName()));
}

}  // namespace

PresetList::PresetList(RunState& run, QObject* parent) : QAbstractTableModel(parent), run_(run) {
  // A run makes the list's earlier removals final.
  connect(&run_, &RunState::runningChanged, this, [this](bool running) {
    if (running) forgetUndo();
  });
}

std::optional<SortField> PresetList::sortField(int column) {
  const TableColumn* listed = tableColumn(column);
  return listed ? listed->sort : std::nullopt;
}

int PresetList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int PresetList::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columnCount_; }

qsizetype PresetList::indexOf(const QString& id) const {
  for (qsizetype i = 0; i < rows_.size(); ++i)
    if (textEqual(rows_[i].id, id)) return i;
  return -1;
}

int PresetList::readyCount() const { return static_cast<int>(std::ranges::count(rows_, Status::ready, &Row::status)); }

int PresetList::convertibleCount() const {
  return static_cast<int>(std::ranges::count_if(rows_, [](const Row& row) { return isConvertible(row.status); }));
}

void PresetList::add(const QStringList& presetFolders) {
  if (run_.running()) return Notices(run_).addWhileRunning();
  forgetUndo();
  if (presetFolders.isEmpty())
    Notices(run_).noPresetFound();
  else
    Notices(run_).clear();
  // The same folder again is skipped; another folder of the same name is a row of its own.
  QList<Row> added;
  const auto listed = [&](auto same) { return std::ranges::any_of(rows_, same) || std::ranges::any_of(added, same); };
  for (const QString& folder : presetFolders) {
    const QString clean = QDir::cleanPath(folder);
    if (listed([&](const Row& r) { return r.path && sameFolder(QDir::cleanPath(*r.path), clean); })) continue;
    Row row;
    row.id = QFileInfo(clean).fileName();
    if (listed([&](const Row& r) { return textEqual(r.id, row.id); })) row.id = clean;
    row.path = folder;
    added.append(row);
  }
  if (added.isEmpty() && !presetFolders.isEmpty())
    return Notices(run_).alreadyListed(presetFolders.size(),
                                       QFileInfo(QDir::cleanPath(presetFolders.first())).fileName());
  append(added);
  resolveClashes();
}

void PresetList::remove(const QSet<QString>& ids) {
  if (run_.running()) return;
  QList<std::pair<qsizetype, Row>> taken;
  for (qsizetype i = 0; i < rows_.size(); ++i)
    if (ids.contains(rows_[i].id)) taken.append({i, rows_[i]});
  if (taken.isEmpty()) return;
  forgetNotice();
  // Walk backwards so each removal leaves the indexes still to visit unchanged.
  for (qsizetype last = rows_.size() - 1; last >= 0;) {
    if (!ids.contains(rows_[last].id)) {
      --last;
      continue;
    }
    qsizetype first = last;
    while (first > 0 && ids.contains(rows_[first - 1].id)) --first;
    beginRemoveRows({}, int(first), int(last));
    rows_.remove(first, last - first + 1);
    endRemoveRows();
    last = first - 1;
  }
  resolveClashes();
  keepForUndo(std::move(taken));
}

bool PresetList::rename(const QString& id, const QString& newName) {
  if (run_.running()) return false;
  const qsizetype index = indexOf(id);
  if (index < 0) return false;
  Row renamed = rows_[index];
  const QString trimmed = trimBlanks(newName);
  renamed.name = textEqual(trimmed, renamed.folderName()) ? QString() : trimmed;
  renamed.savedAs.clear();
  if (const qsizetype other = otherRowSavedAs(rows_, index, renamed.projectName()); other >= 0) {
    Notices(run_).renameRefused(rows_[index].title(), rows_[other].projectName());
    return false;
  }
  Notices(run_).clear();
  forgetUndo();
  if (renamed.status != Status::ready) renamed = renamed.resetTo(Status::ready);
  rows_[index] = renamed;
  changed(index);
  resolveClashes();
  return true;
}

void PresetList::clear() {
  if (run_.running() || rows_.isEmpty()) return;
  QList<std::pair<qsizetype, Row>> taken;
  for (qsizetype i = 0; i < rows_.size(); ++i) taken.append({i, rows_[i]});
  forgetNotice();
  beginResetModel();
  rows_.clear();
  endResetModel();
  keepForUndo(std::move(taken));
}

void PresetList::keepForUndo(QList<std::pair<qsizetype, Row>> removed) {
  Notices(run_).removed(removed);
  undo_.keep(std::move(removed));
  emit undoChanged();
}

void PresetList::forgetNotice() {
  // Cleared before the rows change: rows that come or go show or hide what carries the notice,
  // which would appear with a notice that no longer holds and is cleared a moment later.
  Notices(run_).clear();
}

void PresetList::forgetUndo() {
  if (undo_.forget()) emit undoChanged();
}

QStringList PresetList::undo() {
  if (run_.running() || !undo_.canUndo()) return {};
  const QList<ListUndo::Insertion> insertions = undo_.take(rows_.size());
  forgetNotice();
  QStringList ids;
  for (const ListUndo::Insertion& insertion : insertions) {
    beginInsertRows({}, insertion.at, insertion.at + int(insertion.rows.size()) - 1);
    for (qsizetype i = 0; i < insertion.rows.size(); ++i) {
      rows_.insert(insertion.at + i, insertion.rows[i]);
      ids.append(insertion.rows[i].id);
    }
    endInsertRows();
  }
  resolveClashes();
  emit undoChanged();
  return ids;
}

void PresetList::sort(int column, Qt::SortOrder order) {
  const std::optional<SortField> field = sortField(column);
  if (!field) return;
  sortKeys_ = withFirstKey(sortKeys_, *field);
  sortKeys_.first().order = order;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // Ids are unique, so each persistent index finds its row again wherever the sort moved it.
  const QModelIndexList before = persistentIndexList();
  QStringList beforeIds;
  for (const QModelIndex& index : before) beforeIds.append(rows_[index.row()].id);
  sortRows(rows_, sortKeys_);
  QModelIndexList after;
  for (qsizetype i = 0; i < before.size(); ++i)
    after.append(this->index(int(indexOf(beforeIds[i])), before[i].column()));
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QString PresetList::summary() const { return tessel::app::summary(rows_); }

QList<Row> PresetList::rowsToConvert() {
  QStringList ids;
  for (const Row& row : rows_)
    if (isConvertible(row.status) && row.path) ids.append(row.id);
  QList<Row> rows;
  for (const QString& id : withoutProjectClashes(ids)) rows.append(rows_[indexOf(id)]);
  return rows;
}

std::optional<Row> PresetList::row(const QString& id) const {
  const qsizetype index = indexOf(id);
  return index < 0 ? std::nullopt : std::optional(rows_[index]);
}

void PresetList::storeRow(const Row& row) {
  const qsizetype index = indexOf(row.id);
  if (index < 0) {
    append({row});
    resolveClashes();
    return;
  }
  rows_[index] = row;
  changed(index);
}

void PresetList::failUnfinished(const QSet<QString>& ids, const QString& error, bool stopped) {
  for (qsizetype i = 0; i < rows_.size(); ++i) {
    Row& row = rows_[i];
    const bool unfinished = row.status == Status::converting || (isConvertible(row.status) && ids.contains(row.id));
    if (!unfinished) continue;
    row = row.resetTo(Status::failed);
    row.error = error;
    row.stopped = stopped;
    changed(i);
  }
}

QStringList PresetList::withoutProjectClashes(const QStringList& ids) {
  QStringList kept;
  QList<Row> keptRows;
  for (const QString& id : ids) {
    const qsizetype index = indexOf(id);
    if (index < 0) continue;
    const Row& row = rows_[index];
    const std::optional<Row> clash = clashingRow(keptRows, row);
    if (!clash) {
      kept.append(id);
      keptRows.append(row);
      continue;
    }
    Row failed = row.resetTo(Status::failed);
    failed.error = clashReason(*clash);
    rows_[index] = failed;
    changed(index);
  }
  return kept;
}

void PresetList::append(const QList<Row>& rows) {
  if (rows.isEmpty()) return;
  const int first = int(rows_.size());
  beginInsertRows({}, first, first + int(rows.size()) - 1);
  for (Row row : rows) {
    row.serial = nextSerial_++;
    rows_.append(row);
  }
  endInsertRows();
}

void PresetList::resolveClashes() {
  const QList<QString> savedAs = savedAsNames(rows_);
  // The rows whose name changes are told as one change, from the first to the last of them.
  qsizetype firstChanged = rows_.size(), lastChanged = -1;
  for (qsizetype i = 0; i < rows_.size(); ++i) {
    if (rows_[i].savedAs == savedAs[i]) continue;
    rows_[i].savedAs = savedAs[i];
    firstChanged = std::min(firstChanged, i);
    lastChanged = std::max(lastChanged, i);
  }
  if (lastChanged >= 0) emit dataChanged(index(int(firstChanged), 0), index(int(lastChanged), columnCount_ - 1));
}

void PresetList::changed(qsizetype index) {
  emit dataChanged(this->index(int(index), 0), this->index(int(index), columnCount_ - 1));
}

}  // namespace tessel::app
