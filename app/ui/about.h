// "About Tessel": the app's name, version and purpose, reached from the application menu on
// macOS and, everywhere, from the window's background context menu and F1.
#pragma once

#include <QString>

class QAction;
class QWidget;

namespace tessel::app {

// Returns the About box's text: the name and version, what the app does, and its converter.
QString aboutText();

// Adds the "About Tessel" entry to `window` and returns it; triggering it shows the About box.
QAction* installAboutEntry(QWidget& window);

}  // namespace tessel::app
