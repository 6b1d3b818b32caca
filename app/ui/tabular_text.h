// Text set with tabular figures: every digit one width, so numbers line up in a column. Qt 6.4's
// QFont cannot request OpenType features, so the text is shaped by HarfBuzz with "tnum" turned on
// and drawn as glyphs of the same font.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QString>

namespace tessel::app {

struct ShapedText {
  QGlyphRun glyphs;  // positions relative to the start of the baseline
  qreal width = 0;
};

// Returns `text` shaped in `font` with tabular figures requested; empty glyphs when the font's
// tables cannot be read, in which case the caller draws the text as usual.
ShapedText shapeTabular(const QFont& font, const QString& text);

}  // namespace tessel::app
