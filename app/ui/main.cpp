// Tessel: the desktop app that turns Blackbox presets into Ableton Live sets by running tesselconv.
// Folders given on the command line, or opened with the app on macOS, are added to the list.
#include <QApplication>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QSettings>

#include "live/live_apps.h"
#include "model/add_presets.h"
#include "model/output_folder.h"
#include "model/preset_list.h"
#include "model/run_state.h"
#include "runner/conversion_runner.h"
#include "tessel_version.h"
#include "ui/about.h"
#include "ui/main_window.h"
#include "ui/palette.h"

using namespace tessel::app;

namespace {

// Hands files opened with the app (the Finder's open-with, drops on the Dock icon) to the list.
class FileOpenHandler : public QObject {
 public:
  explicit FileOpenHandler(PresetList& list) : list_(list) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::FileOpen) return QObject::eventFilter(watched, event);
    addPresets(list_, {static_cast<QFileOpenEvent*>(event)->file()});
    return true;
  }

 private:
  PresetList& list_;
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tessel"));
  QApplication::setOrganizationName(QStringLiteral("Tessel"));
  QApplication::setApplicationVersion(QString::fromLatin1(tessel::kVersion));
  QApplication::setDesktopFileName(QString::fromLatin1(tessel::kAppId));  // the installed desktop entry
  applyDarkTheme(app);

  const QStringList arguments = QApplication::arguments().mid(1);

  // The one list of the app and the state of its runs, created here and handed to everything that works on them.
  RunState run;
  PresetList list(run);
  QSettings settings;
  OutputFolder output(settings);
  ConversionRunner runner(list, run, ConversionRunner::defaultConverterPath(), [&] { return output.outputRoot(); });
  runner.setOptions([&] { return output.converterOptions(); });
  LiveAppCatalog live(systemLiveEnumerator());
  FileOpenHandler fileOpen(list);
  app.installEventFilter(&fileOpen);

  MainWindow window(list, run, runner, output, live);
  installAboutEntry(window);
  window.rememberLayoutIn(settings);
  window.show();
  QStringList locations;
  for (const QString& argument : arguments)
    if (!argument.startsWith(QStringLiteral("-psn_")))  // the process serial number older macOS passes
      locations.append(QFileInfo(argument).absoluteFilePath());
  if (!locations.isEmpty()) addPresets(list, locations);
  return app.exec();
}
