// Tessel: the desktop app that turns Blackbox presets into Ableton Live sets by running tesselconv.
// Folders given on the command line, or opened with the app on macOS, are added to the list.
#include <QApplication>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QSettings>

#include "live/live_apps.h"
#include "model/converter.h"
#include "model/output_folder.h"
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

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tessel"));
  QApplication::setOrganizationName(QStringLiteral("Tessel"));
  QApplication::setApplicationVersion(QString::fromLatin1(tessel::kVersion));
  QApplication::setDesktopFileName(QString::fromLatin1(tessel::kAppId));  // the installed desktop entry
  applyDarkTheme(app);

  const QStringList arguments = QApplication::arguments().mid(1);

  // The one list of the app, created here and handed to everything that works on it.
  Converter converter;
  QSettings settings;
  OutputFolder output(settings);
  ConversionRunner runner(converter, ConversionRunner::defaultConverterPath(), [&] { return output.outputRoot(); });
  runner.setOptions([&] { return output.converterOptions(); });
  LiveAppCatalog live(systemLiveEnumerator());
  FileOpenHandler fileOpen(converter);
  app.installEventFilter(&fileOpen);

  MainWindow window(converter, runner, output, live);
  installAboutEntry(window);
  window.rememberLayoutIn(settings);
  window.show();
  QStringList locations;
  for (const QString& argument : arguments)
    if (!argument.startsWith(QStringLiteral("-psn_")))  // the process serial number older macOS passes
      locations.append(QFileInfo(argument).absoluteFilePath());
  if (!locations.isEmpty()) converter.add(locations);
  return app.exec();
}
