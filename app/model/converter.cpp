#include "model/converter.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "model/text_compare.h"

namespace tessel::app {
namespace {

const QString kNoPresetNotice = QStringLiteral("No Blackbox preset found (drop a folder that contains preset.xml).");

// True when `folder` directly holds an entry named preset.xml (links followed, dangling ones not counted).
bool holdsPresetXml(const QString& folder) {
  return QFileInfo(folder + QStringLiteral("/preset.xml")).exists();
}

// Returns the entries of `folder` that hold a preset.xml, sorted by path; empty when it cannot be listed.
QStringList presetFoldersIn(const QString& folder) {
  const QDir dir(folder);
  const QFileInfoList entries =
      dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
  QStringList found;
  for (const QFileInfo& entry : entries) {
    const QString path = dir.filePath(entry.fileName());
    if (holdsPresetXml(path)) found.append(path);
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const QString& a, const QString& b) { return compareText(a, b) < 0; });
  return found;
}

bool isBlankOrTab(QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; }

// Returns `text` without leading and trailing space characters and tabs; line breaks stay.
QString trimBlanks(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && isBlankOrTab(text[begin])) ++begin;
  while (end > begin && isBlankOrTab(text[end - 1])) --end;
  return text.mid(begin, end - begin);
}

}  // namespace

Converter::Converter(QObject* parent) : QObject(parent) {}

qsizetype Converter::indexOf(const QString& id) const {
  for (qsizetype i = 0; i < rows_.size(); ++i)
    if (textEqual(rows_[i].id, id)) return i;
  return -1;
}

int Converter::readyCount() const {
  return static_cast<int>(std::ranges::count(rows_, Status::ready, &Row::status));
}

int Converter::convertibleCount() const {
  return static_cast<int>(std::ranges::count_if(rows_, [](const Row& row) { return isConvertible(row.status); }));
}

QStringList Converter::findPresets(const QString& location) {
  const QString folder = QDir::cleanPath(location);
  if (holdsPresetXml(folder)) return {folder};
  if (QStringList found = presetFoldersIn(folder); !found.isEmpty()) return found;
  return presetFoldersIn(folder + QStringLiteral("/Presets"));
}

void Converter::add(const QStringList& locations) {
  if (running_) return;
  setNotice(std::nullopt);
  QStringList found;
  for (const QString& location : locations) found += findPresets(location);
  if (found.isEmpty()) {
    setNotice(kNoPresetNotice);
    return;
  }
  QList<Row> added;
  const auto listed = [&](const QString& id) {
    return indexOf(id) >= 0 || std::ranges::any_of(added, [&](const Row& r) { return textEqual(r.id, id); });
  };
  for (const QString& folder : found) {
    const QString id = QFileInfo(folder).fileName();
    if (listed(id)) continue;
    Row row;
    row.id = id;
    row.path = folder;
    added.append(row);
  }
  append(added);
}

void Converter::remove(const QSet<QString>& ids) {
  if (running_) return;
  // Walk backwards so each removal leaves the indexes still to visit unchanged.
  for (qsizetype last = rows_.size() - 1; last >= 0;) {
    if (!ids.contains(rows_[last].id)) {
      --last;
      continue;
    }
    qsizetype first = last;
    while (first > 0 && ids.contains(rows_[first - 1].id)) --first;
    emit rowsAboutToBeRemoved(int(first), int(last));
    rows_.remove(first, last - first + 1);
    emit rowsRemoved();
    last = first - 1;
  }
}

void Converter::rename(const QString& id, const QString& newName) {
  if (running_) return;
  const qsizetype index = indexOf(id);
  if (index < 0) return;
  Row& row = rows_[index];
  const QString trimmed = trimBlanks(newName);
  row.name = textEqual(trimmed, row.id) ? QString() : trimmed;
  if (row.status != Status::ready) row = row.resetTo(Status::ready);
  emit rowChanged(int(index));
}

void Converter::clear() {
  if (running_ || rows_.isEmpty()) return;
  emit rowsAboutToBeRemoved(0, int(rows_.size() - 1));
  rows_.clear();
  emit rowsRemoved();
}

void Converter::sort(const QList<SortKey>& keys) {
  emit layoutAboutToBeChanged();
  sortRows(rows_, keys);
  emit layoutChanged();
}

void Converter::storeRow(const Row& row) {
  const qsizetype index = indexOf(row.id);
  if (index < 0) {
    append({row});
    return;
  }
  rows_[index] = row;
  emit rowChanged(int(index));
}

void Converter::setRunning(bool running) {
  if (running_ == running) return;
  running_ = running;
  emit runningChanged(running_);
}

void Converter::setProgress(int current, int total) {
  if (progress_ == std::pair{current, total}) return;
  progress_ = {current, total};
  emit progressChanged();
}

void Converter::failUnfinished(const QSet<QString>& ids, const QString& error) {
  for (qsizetype i = 0; i < rows_.size(); ++i) {
    Row& row = rows_[i];
    const bool unfinished =
        row.status == Status::converting || (row.status == Status::ready && ids.contains(row.id));
    if (!unfinished) continue;
    row.status = Status::failed;
    row.error = error;
    emit rowChanged(int(i));
  }
}

void Converter::setNotice(const std::optional<QString>& notice) {
  if (notice_ == notice) return;
  notice_ = notice;
  emit noticeChanged();
}

void Converter::append(const QList<Row>& rows) {
  if (rows.isEmpty()) return;
  const int first = int(rows_.size());
  emit rowsAboutToBeInserted(first, first + int(rows.size()) - 1);
  rows_ += rows;
  emit rowsInserted();
}

}  // namespace tessel::app
