// The undo of the list's last removal or clearing: the rows it took, each with its place, kept
// until the list changes otherwise, and given back as the insertions that put them where they were.
#pragma once

#include <QList>
#include <utility>

#include "model/row.h"

namespace tessel::app {

class ListUndo {
 public:
  // Rows taken from the list, each with its place in it, ascending.
  using Taken = QList<std::pair<qsizetype, Row>>;
  // Rows that go back side by side, the first of them at `at`.
  struct Insertion {
    int at = 0;
    QList<Row> rows;
  };

  // Returns true while there is a removal to undo.
  bool canUndo() const { return !taken_.isEmpty(); }
  // Keeps `taken` as the removal to undo, in place of any earlier one.
  void keep(Taken taken) { taken_ = std::move(taken); }
  // Forgets the removal; returns false when there was none.
  bool forget();
  // Returns the insertions that put the removal's rows back into a list of `size` rows, in the
  // order to make them, and forgets it: each row goes back where it was among the rows before it,
  // and rows that were side by side go back as one insertion.
  QList<Insertion> take(qsizetype size);

 private:
  Taken taken_;
};

}  // namespace tessel::app
