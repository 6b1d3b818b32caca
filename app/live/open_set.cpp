#include "live/open_set.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace tessel::app {

QString revealText(Desktop desktop) {
  switch (desktop) {
    case Desktop::macos: return QStringLiteral("Show in Finder");
    case Desktop::windows: return QStringLiteral("Show in Explorer");
    case Desktop::other: return QStringLiteral("Show in Folder");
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

void openSet(const QString& setPath, const std::optional<LiveApp>& app) {
  if (app) {
#if defined(Q_OS_MACOS)
    QProcess::startDetached(QStringLiteral("/usr/bin/open"), {QStringLiteral("-a"), app->url, setPath});
    return;
#elif defined(Q_OS_WIN)
    QProcess::startDetached(app->url, {QDir::toNativeSeparators(setPath)});  // the Live program itself
    return;
#endif
  }
  QDesktopServices::openUrl(QUrl::fromLocalFile(setPath));
}

void revealInFileManager(const QString& path) {
#if defined(Q_OS_MACOS)
  QProcess::startDetached(QStringLiteral("/usr/bin/open"), {QStringLiteral("-R"), path});
#elif defined(Q_OS_WIN)
  QProcess::startDetached(QStringLiteral("explorer.exe"), {QStringLiteral("/select,"), QDir::toNativeSeparators(path)});
#else
  QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
#endif
}

void openFolder(const QString& folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); }

}  // namespace tessel::app
