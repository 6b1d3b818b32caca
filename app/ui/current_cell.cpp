// The focus event of a table's current cell, sent after the table's own.
#include "ui/current_cell.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QPointer>
#include <QTimer>

namespace tessel::app {
namespace {

// Focus, current cell and accessibility are checked when the queued call runs, since each may have
// changed after it was queued.
void tellCurrentCell(QAbstractItemView* view) {
  if (!view->hasFocus() || !view->currentIndex().isValid() || !QAccessible::isActive()) return;
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view);
  QAccessibleTableInterface* cells = table ? table->tableInterface() : nullptr;
  const QModelIndex current = view->currentIndex();
  QAccessibleInterface* cell = cells ? cells->cellAt(current.row(), current.column()) : nullptr;
  if (!cell) return;
  QAccessibleEvent focus(view, QAccessible::Focus);
  // The event's object is the view, so the cell is named by its index among the table's accessible
  // children.
  focus.setChild(table->indexOfChild(cell));
  QAccessible::updateAccessibility(&focus);
}

}  // namespace

void tellCurrentCellLater(QAbstractItemView* view) {
  // A zero timeout waits for the event loop, by when the focus handler calling this has returned.
  QTimer::singleShot(0, view, [view = QPointer(view)] {
    if (view) tellCurrentCell(view);
  });
}

}  // namespace tessel::app
