// The summary line of the list: how many presets, and what became of them once any were converted.
#include "model/summary.h"

#include <QStringList>

namespace tessel::app {

QString summary(const QList<Row>& rows) {
  qint64 counts[5] = {};
  qint64 stopped = 0;  // failed rows the user stopped, which are no failure of theirs
  for (const Row& row : rows) row.status == Status::failed&& row.stopped ? ++stopped : ++counts[int(row.status)];
  const auto count = [&](Status status) { return counts[int(status)]; };
  const QString presets = rows.size() == 1 ? QStringLiteral("1 preset") : QStringLiteral("%1 presets").arg(rows.size());
  if (count(Status::done) + count(Status::missing) + count(Status::failed) + stopped == 0) return presets;
  // Every row is counted once, so the parts add up to the whole.
  const std::pair<qint64, const char*> parts[] = {
      {count(Status::done), "%1 converted"},        {count(Status::missing), "%1 with missing samples"},
      {count(Status::failed), "%1 failed"},         {stopped, "%1 stopped"},
      {count(Status::converting), "%1 converting"}, {count(Status::ready), "%1 ready"}};
  QStringList items;
  for (const auto& [n, text] : parts)
    if (n > 0) items.append(QString::fromLatin1(text).arg(n));
  return presets + QStringLiteral(": ") + items.join(QStringLiteral(", "));
}

}  // namespace tessel::app
