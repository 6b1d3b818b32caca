// The outline that shows keyboard focus where the style sheet's button ring cannot: around the
// current row of the table.
#pragma once

#include <QRectF>

class QPainter;

namespace tessel::app {

// Draws the focus outline inside `rect`: 2 px in the accent colour, rounded.
void drawFocusRing(QPainter& painter, const QRectF& rect);

}  // namespace tessel::app
