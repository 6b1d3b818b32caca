// The list's clash policy: two rows clash when their projects would be one folder, as the
// converter compares names on a disk that ignores case and composition. A row keeps its project
// name unless a row that came in earlier has it, and is then saved as the converter's first free
// "Name 2", "Name 3"…; a run leaves out a row whose folder an earlier row of the run writes.
#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "model/row.h"

namespace tessel::app {

// Returns the name each of `rows` is saved as: empty where it keeps its project name, or the first
// free "Name 2", "Name 3"… where a row that came in earlier (a lower serial) has that name.
QList<QString> savedAsNames(const QList<Row>& rows);

// Returns the index of a row of `rows` other than `index` whose project is saved as `projectName`,
// or -1.
qsizetype otherRowSavedAs(const QList<Row>& rows, qsizetype index, const QString& projectName);

// Returns the row of `earlier` whose project folder `row` would also write, or nothing.
std::optional<Row> clashingRow(const QList<Row>& earlier, const Row& row);

// Returns why a row is left out of a run: `earlier` writes its project folder.
QString clashReason(const Row& earlier);

}  // namespace tessel::app
