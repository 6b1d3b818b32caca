#include "model/row.h"

#include <charconv>
#include <cmath>

namespace tessel::app {

QString Row::title() const { return name.isEmpty() ? id : name; }

int Row::statusRank() const { return tessel::app::statusRank(status); }

double Row::bpm() const {
  const QByteArray text = tempo.toUtf8();
  const char* begin = text.constData();
  const char* end = begin + text.size();
  // from_chars neither skips blanks nor reads the locale, but it refuses a leading '+'.
  if (begin != end && *begin == '+' && end - begin > 1 && begin[1] != '-') ++begin;
  if (begin == end) return 0;
  double value = 0;
  const auto [stop, error] = std::from_chars(begin, end, value);
  // A NaN would break every ordering by tempo, so it reads as no tempo.
  if (error != std::errc() || stop != end || std::isnan(value)) return 0;
  return value;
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
