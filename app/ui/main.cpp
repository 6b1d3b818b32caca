// Tessel: the desktop app that turns Blackbox presets into Ableton Live sets by running tesselconv.
// Folders given on the command line, or opened with the app on macOS, are added to the list.
// The hidden option --screenshot-state NAME OUT.png [WIDTHxHEIGHT] renders the window in a sample state.
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "live/live_apps.h"
#include "model/converter.h"
#include "model/output_folder.h"
#include "runner/conversion_runner.h"
#include "tessel_version.h"
#include "ui/about.h"
#include "ui/choose_output.h"
#include "ui/main_window.h"
#include "ui/palette.h"
#include "ui/screenshot_states.h"

using namespace tessel::app;

namespace {

// Hands files opened with the app (the Finder's open-with, drops on the Dock icon) to the list.
class FileOpenHandler : public QObject {
 public:
  explicit FileOpenHandler(Converter& converter) : converter_(converter) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::FileOpen) return QObject::eventFilter(watched, event);
    converter_.add({static_cast<QFileOpenEvent*>(event)->file()});
    return true;
  }

 private:
  Converter& converter_;
};

// Returns the list state behind screenshot `name`: the window-only states show a list state with
// the drop outline or the rename dialog on top.
QString listStateOf(const QString& name) {
  if (name == QStringLiteral("drop")) return QStringLiteral("ready");
  if (name == QStringLiteral("output-dialog")) return QStringLiteral("ready");
  if (name == QStringLiteral("rename")) return QStringLiteral("missing");
  return name;
}

// Renders the window in state `name` at `size` into `outPath`; returns the exit status.
int renderScreenshot(const QString& name, const QString& outPath, const QSize& size) {
  QTemporaryDir scratch;  // keeps the user's settings out of it
  QSettings settings(scratch.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
  OutputFolder output(settings);
  Converter converter;
  ConversionRunner runner(converter, QString(), [&] { return output.outputRoot(); });
  LiveAppCatalog live(systemLiveEnumerator());
  if (!stageState(listStateOf(name), converter)) {
    std::fprintf(stderr, "unknown state %s; known: %s, drop, rename, output-dialog\n", qPrintable(name),
                 qPrintable(screenshotStates().join(QStringLiteral(", "))));
    return 2;
  }
  if (name == QStringLiteral("retry"))  // a folder too long for the footer
    output.store(QStringLiteral("/Volumes/Studio Archive/Projects/Blackbox Conversions/Live Sets 2024"));
  MainWindow window(converter, runner, output, live);
  window.resize(size);
  window.show();
  if (name == QStringLiteral("drop")) window.setDropTargeted(true);
  if (name == QStringLiteral("rename")) window.startRename(converter.rows()[1].id);
  if (name == QStringLiteral("output-dialog")) {
    output.store(scratch.path());  // the dialog creates the folder it opens in
    QTimer::singleShot(200, [&] {
      if (QWidget* dialog = QApplication::activeModalWidget()) {
        dialog->resize(size);
        dialog->grab().save(outPath);
        static_cast<QDialog*>(dialog)->reject();
      }
    });
    chooseOutput(&window, output);
    return QFileInfo::exists(outPath) ? 0 : 1;
  }
  QApplication::processEvents();
  QWidget* shown = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : &window;
  if (!shown->grab().save(outPath)) {
    std::fprintf(stderr, "could not write %s\n", qPrintable(outPath));
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tessel"));
  QApplication::setOrganizationName(QStringLiteral("Tessel"));
  QApplication::setApplicationVersion(QString::fromLatin1(tessel::kVersion));
  QApplication::setDesktopFileName(QString::fromLatin1(tessel::kAppId));  // the installed desktop entry
  applyDarkTheme(app);

  QStringList arguments = QApplication::arguments().mid(1);
  if (arguments.size() >= 3 && arguments[0] == QStringLiteral("--screenshot-state")) {
    const QStringList size = arguments.value(3, QStringLiteral("860x540")).split(u'x');
    return renderScreenshot(arguments[1], arguments[2], QSize(size.value(0).toInt(), size.value(1).toInt()));
  }

  // The one list of the app, created here and handed to everything that works on it.
  Converter converter;
  QSettings settings;
  OutputFolder output(settings);
  ConversionRunner runner(converter, ConversionRunner::defaultConverterPath(), [&] { return output.outputRoot(); });
  LiveAppCatalog live(systemLiveEnumerator());
  FileOpenHandler fileOpen(converter);
  app.installEventFilter(&fileOpen);

  MainWindow window(converter, runner, output, live);
  installAboutEntry(window);
  window.show();
  QStringList locations;
  for (const QString& argument : arguments)
    if (!argument.startsWith(QStringLiteral("-psn_")))  // the process serial number older macOS passes
      locations.append(QFileInfo(argument).absoluteFilePath());
  if (!locations.isEmpty()) converter.add(locations);
  return app.exec();
}
