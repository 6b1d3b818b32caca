// Handing Live sets and folders to the desktop: opening in Live, showing in the file manager.
#include "live/open_set.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace tessel::app {

// Passes a path to a desktop program or to Qt's desktop service, and words the matching menu
// action. Platform macros choose the route at compile time. The opening functions first check that
// the path exists in the form they need, and return false without starting anything if not. True
// means the request was handed over, not that the file was opened successfully.
QString revealText(Desktop desktop) {
  switch (desktop) {
    case Desktop::macos:
      return QStringLiteral("Show in Finder");
    case Desktop::windows:
      return QStringLiteral("Show in Explorer");
    case Desktop::other:
      return QStringLiteral("Show in Folder");
  }
  return QStringLiteral("Show in Folder");
}

Desktop runningDesktop() {
#if defined(Q_OS_MACOS)
  return Desktop::macos;
#elif defined(Q_OS_WIN)
  return Desktop::windows;
#else
  return Desktop::other;
#endif
}

bool openSet(const QString& setPath, const std::optional<LiveApp>& app) {
  if (!QFileInfo(setPath).isFile()) return false;
  // On other platforms this block is empty, so a given app is ignored and the system default opens
  // the set.
  if (app) {
#if defined(Q_OS_MACOS)
    return QProcess::startDetached(QStringLiteral("/usr/bin/open"), {QStringLiteral("-a"), app->url, setPath});
#elif defined(Q_OS_WIN)
    return QProcess::startDetached(app->url, {QDir::toNativeSeparators(setPath)});  // the Live program itself
#endif
  }
  return QDesktopServices::openUrl(QUrl::fromLocalFile(setPath));
}

bool revealInFileManager(const QString& path) {
  if (!QFileInfo::exists(path)) return false;
#if defined(Q_OS_MACOS)
  return QProcess::startDetached(QStringLiteral("/usr/bin/open"), {QStringLiteral("-R"), path});
#elif defined(Q_OS_WIN)
  return QProcess::startDetached(QStringLiteral("explorer.exe"),
                                 {QStringLiteral("/select,"), QDir::toNativeSeparators(path)});
#else
  // absolutePath names the parent even when the path is itself a folder: "/a/b" opens "/a".
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
#endif
}

bool openFolder(const QString& folder) {
  // The folder test comes first because openUrl would open a plain file in its application.
  return QFileInfo(folder).isDir() && QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

}  // namespace tessel::app
