// How the app's messages set a name or path apart: in curly double quotes.
#pragma once

#include <QString>

namespace tessel::app {

// Returns `text` in curly double quotes, e.g. “Kit”.
inline QString quoted(const QString& text) { return QStringLiteral("\u201c%1\u201d").arg(text); }

}  // namespace tessel::app
