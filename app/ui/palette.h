// The app's look: always dark, Fusion, on the panel grey, with the macOS-like text styles and
// status colours used throughout the window.
#pragma once

#include <QColor>
#include <QFont>

#include "model/status.h"

class QApplication;

namespace tessel::app {

enum class TextStyle { body, headline, caption, title3, callout };

// Sets the Fusion style, the dark palette and the body font on `app`.
void applyDarkTheme(QApplication& app);

// Returns the window background, sRGB 0.29, 0.29, 0.31.
QColor panelGrey();
// Returns white at `opacity` (0 to 1).
QColor white(double opacity);
// Returns the green, orange or red of the dark appearance, light enough for text on the panel and the selection.
QColor systemGreen();
QColor systemOrange();
QColor systemRed();
// Returns the colour of the one focus indicator: the ring of a focused control, the outline of the current row.
QColor accent();
// Returns the fill of a button, its hover and pressed fills, and the outline and text of a disabled one.
QColor buttonFill();
QColor buttonHoverFill();
QColor buttonPressedFill();
QColor disabledOutline();
QColor disabledText();
// Returns the fill of the prominent button, under white text.
QColor accentFill();
// Returns the background of selected rows.
QColor selectionBlue();
// Returns the background of tooltips.
QColor tooltipGrey();
// Returns the colour of secondary text: subtitles, captions, column titles.
QColor dimText();
// Returns the colour of `status`: white at 80 % or 60 %, green, orange or red.
QColor statusColor(Status status);
// Returns `color` as a style sheet colour, with its alpha.
QString cssColor(const QColor& color);
// Returns the font of `style`.
QFont textFont(TextStyle style);

}  // namespace tessel::app
