// Telling screen readers which cell of a focused table is current, as the table takes the focus.
#pragma once

class QAbstractItemView;

namespace tessel::app {

// Tells screen readers that the current cell of `view` has the focus, once the view's own focus
// event has been told: coming into a table they then say where the arrows start. Nothing when the
// view has no focus or no current cell.
void tellCurrentCellLater(QAbstractItemView* view);

}  // namespace tessel::app
