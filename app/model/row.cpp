#include "model/row.h"

#include <QLocale>
#include <cmath>

namespace tessel::app {

QString Row::title() const { return name.isEmpty() ? id : name; }

int Row::statusRank() const { return tessel::app::statusRank(status); }

double Row::bpm() const {
  // The whole text must be one number: no blanks around it, nothing after it, and never the
  // user's locale. QLocale::c() alone would skip surrounding blanks and accept group separators.
  if (tempo.isEmpty() || tempo.front().isSpace() || tempo.back().isSpace()) return 0;
  QLocale c = QLocale::c();
  c.setNumberOptions(QLocale::RejectGroupSeparator);
  bool ok = false;
  const double value = c.toDouble(tempo, &ok);
  // A NaN would break every ordering by tempo, so it reads as no tempo.
  return ok && !std::isnan(value) ? value : 0;
}

Row Row::resetTo(Status newStatus) const {
  Row fresh;
  fresh.id = id;
  fresh.path = path;
  fresh.name = name;
  fresh.status = newStatus;
  return fresh;
}

}  // namespace tessel::app
