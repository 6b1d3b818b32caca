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
// Returns false when the set is gone or nothing could be started to open it.
bool openSet(const QString& setPath, const std::optional<LiveApp>& app);

// Shows `path` in the file manager: selected on macOS and Windows, elsewhere by opening the folder
// holding it. Returns false when it is gone or the file manager could not be started.
bool revealInFileManager(const QString& path);

// Opens `folder` in the file manager; returns false when that failed.
bool openFolder(const QString& folder);

}  // namespace tessel::app
