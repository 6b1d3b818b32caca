// Contrast of the app's colours as WCAG 2.1 measures it, and the list of every text and mark
// colour with the background the window draws it on.
#pragma once

#include <QColor>
#include <QList>
#include <QPalette>
#include <QString>

namespace tessel::app {

// Returns the WCAG 2.1 relative luminance of the opaque `color`.
double relativeLuminance(const QColor& color);

// Returns the contrast ratio (1 to 21) of `foreground`, laid over `background` with its alpha, against `background`.
double contrastRatio(const QColor& foreground, const QColor& background);

// One colour drawn on one background, and the ratio it must reach: 4.5 for text, 3 for marks.
struct DrawnPair {
  QString what;
  QColor foreground;
  QColor background;
  double needed;
};

// Returns every text and mark colour the window draws with `palette` (the app's), on each background under it.
QList<DrawnPair> drawnPairs(const QPalette& palette);

}  // namespace tessel::app
