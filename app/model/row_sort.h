// Ordering of the conversion list by the table's sort keys.
#pragma once

#include <QList>
#include <Qt>

#include "model/row.h"

namespace tessel::app {

// The row values the list can be sorted by.
enum class SortField { status, title, pads, scenes, bpm, missing };

struct SortKey {
  SortField field = SortField::status;
  Qt::SortOrder order = Qt::AscendingOrder;
  bool operator==(const SortKey&) const = default;
};

// Returns <0, 0 or >0 as `a` orders before, with or after `b` by `field` ascending.
int compareRows(const Row& a, const Row& b, SortField field);

// Sorts `rows` stably by `keys` in turn; later keys only break ties of earlier ones.
void sortRows(QList<Row>& rows, const QList<SortKey>& keys);

// Returns `keys` with `field` made the first key: ascending when it was not first, reversed when it was.
QList<SortKey> withFirstKey(const QList<SortKey>& keys, SortField field);

}  // namespace tessel::app
