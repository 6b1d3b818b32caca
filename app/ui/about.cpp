// The About entry: its text, the Help shortcut, and the application menu on macOS.
#include "ui/about.h"

#include <QAction>
#include <QKeySequence>
#include <QMessageBox>
#include <QWidget>

#ifdef Q_OS_MACOS
#include <QMenu>
#include <QMenuBar>
#endif

#include "tessel_version.h"

namespace tessel::app {

QString aboutText() {
  return QStringLiteral(
             "<p><b>Tessel %1</b></p>"
             "<p>Turns Blackbox presets into Ableton Live sets.</p>"
             "<p>The conversion is done by tesselconv, which comes with the app.</p>")
      .arg(QString::fromLatin1(kVersion));
}

QAction* installAboutEntry(QWidget& window) {
  auto* about = new QAction(QStringLiteral("About Tessel"), &window);
  about->setMenuRole(QAction::AboutRole);
  about->setShortcut(QKeySequence::HelpContents);
  QObject::connect(about, &QAction::triggered, &window,
                   [&window] { QMessageBox::about(&window, QStringLiteral("About Tessel"), aboutText()); });
  window.addAction(about);
  window.setContextMenuPolicy(Qt::ActionsContextMenu);
#ifdef Q_OS_MACOS
  // The About role moves the entry into the application menu of the native menu bar.
  auto* menuBar = new QMenuBar(&window);
  menuBar->addMenu(QStringLiteral("Help"))->addAction(about);
#endif
  return about;
}

}  // namespace tessel::app
