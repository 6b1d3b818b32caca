// The symbols the window draws itself, where macOS would use its system symbols: a tray with a
// downward arrow and a folder.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace tessel::app {

// Returns a tray-with-arrow symbol `size` pixels high in `color`.
QPixmap trayArrowSymbol(int size, const QColor& color, qreal devicePixelRatio);
// Returns a small folder symbol in `color`.
QIcon folderSymbol(const QColor& color);
}  // namespace tessel::app
