// Keeping the list's last removal and working out where its rows go back.
#include "model/list_undo.h"

#include <algorithm>

namespace tessel::app {

bool ListUndo::forget() {
  if (taken_.isEmpty()) return false;
  taken_.clear();
  return true;
}

QList<ListUndo::Insertion> ListUndo::take(qsizetype size) {
  // Ascending places: each row goes back where it was among the rows before it, and rows that
  // were side by side go back as one insertion.
  const Taken restored = std::exchange(taken_, {});
  QList<Insertion> insertions;
  for (qsizetype first = 0; first < restored.size();) {
    qsizetype last = first;
    while (last + 1 < restored.size() && restored[last + 1].first == restored[last].first + 1) ++last;
    Insertion insertion{.at = int(std::min(restored[first].first, size)), .rows = {}};
    for (qsizetype i = first; i <= last; ++i) insertion.rows.append(restored[i].second);
    size += insertion.rows.size();
    insertions.append(std::move(insertion));
    first = last + 1;
  }
  return insertions;
}

}  // namespace tessel::app
