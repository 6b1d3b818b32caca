// The conversion list as a run works on it: the rows to convert, and each row's updates as the
// converter reports on it.
#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

#include "model/row.h"

namespace tessel::app {

class RunList {
 public:
  // Returns the rows a run converts: every ready, failed or missing-samples row that has a path,
  // in list order. A row whose project folder an earlier one of them would write is left out and
  // marked failed with the reason.
  virtual QList<Row> rowsToConvert() = 0;
  // Returns the row whose id is `id`, or nothing when the list no longer has it.
  virtual std::optional<Row> row(const QString& id) const = 0;
  // Stores `row` over the row with its id, or appends it when there is none.
  virtual void storeRow(const Row& row) = 0;
  // Marks failed, with help text `error`, every row still converting and every row whose id is in `ids`
  // and that is still waiting (ready, or failed or missing samples from an earlier run).
  // `stopped`: the user stopped the run, which the rows then say.
  virtual void failUnfinished(const QSet<QString>& ids, const QString& error, bool stopped = false) = 0;

 protected:
  ~RunList() = default;
};

}  // namespace tessel::app
