// Handing a Live set or a folder to the desktop: open in Live, or show in the file manager.
#pragma once

#include <QString>
#include <optional>

#include "live/live_app.h"

namespace tessel::app {

// The desktops whose file managers the app names.
enum class Desktop { macos, windows, other };

// Returns the running desktop.
Desktop runningDesktop();

// Returns the name of the reveal action on `desktop`: "Show in Finder", "Show in Explorer" or "Show in Folder".
QString revealText(Desktop desktop);

// Opens `setPath` in `app`, or with the system's default application for sets when there is none.
void openSet(const QString& setPath, const std::optional<LiveApp>& app);

// Shows `path` in the file manager: selected on macOS and Windows, elsewhere by opening the folder holding it.
void revealInFileManager(const QString& path);

// Opens `folder` in the file manager.
void openFolder(const QString& folder);

}  // namespace tessel::app
