// Which rows clash and the names they are saved as, by the converter's own rules: its
// comparison of names on a disk, by their keys, and its free names.
#include "model/clash_policy.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <unordered_set>

#include "common/disk_name.h"
#include "driver/project_name.h"
#include "model/quoted.h"
#include "model/text_compare.h"

namespace tessel::app {

QList<QString> savedAsNames(const QList<Row>& rows) {
  // In the order the rows came in, each keeps its project name unless an earlier one has it, as a
  // disk that ignores case and composition sees names; then it takes the first free "Name 2", "Name 3"….
  QList<qsizetype> order(rows.size());
  std::iota(order.begin(), order.end(), 0);
  std::ranges::stable_sort(order, {}, [&](qsizetype i) { return rows[i].serial; });
  std::unordered_set<std::string> taken;  // the disk_name_key of each name chosen so far
  const auto isFree = [&](const std::string& name) { return !taken.contains(disk_name_key(name)); };
  QList<QString> savedAs(rows.size());
  for (const qsizetype i : order) {
    const std::string base = rows[i].projectName().toStdString();
    const std::string chosen = isFree(base) ? base : first_free_name(base, isFree);
    taken.insert(disk_name_key(chosen));
    savedAs[i] = chosen == base ? QString() : QString::fromStdString(chosen);
  }
  return savedAs;
}

qsizetype otherRowSavedAs(const QList<Row>& rows, qsizetype index, const QString& projectName) {
  for (qsizetype other = 0; other < rows.size(); ++other) {
    if (other != index && sameFolderName(rows[other].effectiveProjectName(), projectName)) return other;
  }
  return -1;
}

std::optional<Row> clashingRow(const QList<Row>& earlier, const Row& row) {
  const auto clash = std::ranges::find_if(earlier, [&](const Row& each) {
    return sameFolderName(each.effectiveProjectName(), row.effectiveProjectName());
  });
  return clash == earlier.end() ? std::nullopt : std::optional(*clash);
}

QString clashReason(const Row& earlier) {
  return QStringLiteral("Another preset in the list is saved as %1 (%2). Rename one of them.")
      .arg(quoted(earlier.effectiveProjectName()), quoted(earlier.folderName()));
}

}  // namespace tessel::app
