// Ordering rows by the table's sort keys, stably, and making a clicked column the first key.
#include "model/row_sort.h"

#include <algorithm>

#include "model/text_compare.h"

namespace tessel::app {
namespace {

template <typename T>
int compareValues(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

int compareRows(const Row& a, const Row& b, SortField field) {
  switch (field) {
    case SortField::status:
      return compareValues(a.statusRank(), b.statusRank());
    case SortField::title:
      return compareText(a.title(), b.title());
    case SortField::pads:
      return compareValues(a.pads, b.pads);
    case SortField::scenes:
      return compareValues(a.scenes, b.scenes);
    // Compared as numbers, so "98" comes before "120"; a tempo that is not wholly one number
    // counts as 0.
    case SortField::bpm:
      return compareValues(a.bpm(), b.bpm());
    case SortField::missing:
      return compareValues(a.missing, b.missing);
  }
  return 0;
}

void sortRows(QList<Row>& rows, const QList<SortKey>& keys) {
  std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
    for (const SortKey& key : keys) {
      const int order = compareRows(a, b, key.field);
      // Descending tests the opposite sign instead of reversing the sorted list, so tied rows keep
      // their list order either way.
      if (order != 0) return key.order == Qt::AscendingOrder ? order < 0 : order > 0;
    }
    // Rows tied on every key must give false both ways, as std::stable_sort requires; with no keys
    // the list stays as it was.
    return false;
  });
}

// With title then pads ascending, choosing pads gives pads, title; choosing pads again turns only
// pads descending.
QList<SortKey> withFirstKey(const QList<SortKey>& keys, SortField field) {
  SortKey first{field, Qt::AscendingOrder};
  if (!keys.isEmpty() && keys.first().field == field)
    first.order = keys.first().order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
  QList<SortKey> result{first};
  // Dropping the field's old key keeps it from appearing twice; the others stay as tie-breakers.
  for (const SortKey& key : keys)
    if (key.field != field) result.append(key);
  return result;
}

}  // namespace tessel::app
