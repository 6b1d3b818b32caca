#include "model/summary.h"

#include <QStringList>

namespace tessel::app {

QString summary(const QList<Row>& rows) {
  qint64 converted = 0, missing = 0, failed = 0;
  for (const Row& row : rows) {
    if (row.status == Status::done || row.status == Status::missing) ++converted;
    if (row.status == Status::missing) ++missing;
    if (row.status == Status::failed) ++failed;
  }
  QStringList items{QStringLiteral("%1 converted").arg(converted)};
  if (missing > 0) items.append(QStringLiteral("%1 with missing samples").arg(missing));
  if (failed > 0) items.append(QStringLiteral("%1 failed").arg(failed));
  return items.join(QStringLiteral(" \u00b7 "));
}

}  // namespace tessel::app
