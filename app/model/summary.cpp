// The summary line of the list: how many presets, and what became of them once any were converted.
#include "model/summary.h"

#include <QStringList>

namespace tessel::app {

QString summary(const QList<Row>& rows) {
  qint64 counts[5] = {};
  for (const Row& row : rows) ++counts[int(row.status)];
  const auto count = [&](Status status) { return counts[int(status)]; };
  const QString presets = rows.size() == 1 ? QStringLiteral("1 preset") : QStringLiteral("%1 presets").arg(rows.size());
  if (count(Status::done) + count(Status::missing) + count(Status::failed) == 0) return presets;
  // Every row is counted once, so the parts add up to the whole.
  const std::pair<Status, const char*> parts[] = {{Status::done, "%1 converted"},
                                                  {Status::missing, "%1 with missing samples"},
                                                  {Status::failed, "%1 failed"},
                                                  {Status::converting, "%1 converting"},
                                                  {Status::ready, "%1 ready"}};
  QStringList items;
  for (const auto& [status, text] : parts)
    if (count(status) > 0) items.append(QString::fromLatin1(text).arg(count(status)));
  return presets + QStringLiteral(": ") + items.join(QStringLiteral(", "));
}

}  // namespace tessel::app
