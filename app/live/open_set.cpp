#include "live/open_set.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace tessel::app {

void openSet(const QString& setPath, const std::optional<LiveApp>& app) {
#ifdef Q_OS_MACOS
  if (app) {
    QProcess::startDetached(QStringLiteral("/usr/bin/open"), {QStringLiteral("-a"), app->url, setPath});
    return;
  }
#else
  (void)app;  // only macOS can name the application that opens a file
#endif
  QDesktopServices::openUrl(QUrl::fromLocalFile(setPath));
}

void revealInFileManager(const QString& path) {
#ifdef Q_OS_MACOS
  QProcess::startDetached(QStringLiteral("/usr/bin/open"), {QStringLiteral("-R"), path});
#else
  QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
#endif
}

void openFolder(const QString& folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); }

}  // namespace tessel::app
