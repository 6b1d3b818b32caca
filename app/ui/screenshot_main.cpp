// tessel-screenshots: renders the Tessel window in a sample state to a PNG file, for looking at
// the window without a display. Not part of the shipped app.
// Usage: tessel-screenshots STATE OUT.png [WIDTHxHEIGHT]
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "live/live_apps.h"
#include "model/output_folder.h"
#include "model/preset_list.h"
#include "model/run_state.h"
#include "runner/conversion_runner.h"
#include "ui/choose_output.h"
#include "ui/conversion_table.h"
#include "ui/main_window.h"
#include "ui/palette.h"
#include "ui/screenshot_states.h"

using namespace tessel::app;

namespace {

// The window-only states: a list state with something on top of it or focused in it.
const QStringList kWindowStates{
    QStringLiteral("drop"),         QStringLiteral("rename"), QStringLiteral("output-dialog"),
    QStringLiteral("details"),      QStringLiteral("stop"),   QStringLiteral("focus-row"),
    QStringLiteral("focus-button"), QStringLiteral("kit"),    QStringLiteral("kit-missing"),
    QStringLiteral("kit-rack"),     QStringLiteral("undo"),   QStringLiteral("focus-combo"),
    QStringLiteral("cleared")};

// Returns the list state behind screenshot `name`.
QString listStateOf(const QString& name) {
  // Each window-only name is mapped to the list whose rows stageWindow relies on, so the row
  // numbers there and the choices here must change together.
  if (name == QStringLiteral("drop") || name == QStringLiteral("output-dialog") ||
      name == QStringLiteral("focus-button") || name == QStringLiteral("focus-combo"))
    return QStringLiteral("ready");
  if (name == QStringLiteral("cleared")) return QStringLiteral("notes");
  if (name == QStringLiteral("rename")) return QStringLiteral("missing");
  if (name == QStringLiteral("details") || name == QStringLiteral("focus-row")) return QStringLiteral("failed");
  if (name == QStringLiteral("stop")) return QStringLiteral("converting");
  if (name == QStringLiteral("kit-rack")) return QStringLiteral("rack");
  if (name == QStringLiteral("kit") || name == QStringLiteral("kit-missing") || name == QStringLiteral("undo"))
    return QStringLiteral("missing");
  // Names of list states pass through unchanged. So do unknown ones, which stageState then
  // rejects.
  return name;
}

// Puts the window into the window-only part of state `name`.
void stageWindow(const QString& name, MainWindow& window, PresetList& list) {
  ConversionTable* table = window.table();
  // Makes `row` both current and the only selected row. Focus is given with the reason a Tab press
  // would give, as in the other focus states below.
  const auto select = [&](int row) {
    table->setFocus(Qt::TabFocusReason);
    table->selectionModel()->setCurrentIndex(list.index(row, 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  };
  if (name == QStringLiteral("drop")) window.setDropTargeted(true);
  // A rename is addressed by id, not by row number, so the id is read from the second row first.
  if (name == QStringLiteral("rename")) window.startRename(list.index(1, 0).data(PresetList::idRole).toString());
  // "details" runs on the "failed" list, whose row 2 is the failed preset. In "notes", row 0 is
  // the one that carries notes.
  if (name == QStringLiteral("details") || name == QStringLiteral("notes"))
    select(name == QStringLiteral("notes") ? 0 : 2);
  if (name == QStringLiteral("focus-row")) {
    table->setFocus(Qt::TabFocusReason);
    // NoUpdate moves the current row without selecting it, so the picture shows focus alone.
    table->selectionModel()->setCurrentIndex(list.index(1, 0), QItemSelectionModel::NoUpdate);
  }
  if (name == QStringLiteral("kit") || name == QStringLiteral("kit-rack")) select(0);
  // Row 1 of the "missing" list has 9 pads, 2 of them without a sample; row 0, used for "kit", has
  // 16 and lacks none.
  if (name == QStringLiteral("kit-missing")) {
    select(1);
    // The object names looked up in this function must match those the window gives its children,
    // since the results are used directly.
    QWidget* grid = window.findChild<QWidget*>(QStringLiteral("padGrid"));
    grid->setFocus(Qt::TabFocusReason);
  }
  if (name == QStringLiteral("undo")) window.findChild<QPushButton*>(QStringLiteral("clearButton"))->click();
  if (name == QStringLiteral("focus-button"))
    window.findChild<QPushButton*>(QStringLiteral("convertButton"))->setFocus(Qt::TabFocusReason);
  if (name == QStringLiteral("focus-combo"))
    window.findChild<QWidget*>(QStringLiteral("drumPadsChoice"))->setFocus(Qt::TabFocusReason);
  if (name == QStringLiteral("saved-elsewhere")) select(1);
  if (name == QStringLiteral("cleared")) {  // a converted row shown, the list cleared, other presets added
    // The order matters: the row has to be shown before the list is cleared, and stageState
    // expects an empty list, so the click comes before the new rows. click() runs its directly
    // connected handlers before it returns. `otherRun` only fills the parameter, because the
    // window keeps using `run`.
    select(0);
    window.findChild<QPushButton*>(QStringLiteral("clearButton"))->click();
    RunState otherRun;
    stageState(QStringLiteral("ready"), list, otherRun);
  }
}

// Renders the window in state `name` at `size` into `outPath`; returns the exit status.
int renderScreenshot(const QString& name, const QString& outPath, const QSize& size) {
  // Declared first so that it is destroyed last: `settings` may still write its file into this
  // folder when it is destroyed. The objects below likewise refer to those above them, so their
  // order must be kept.
  QTemporaryDir scratch;  // keeps the user's settings out of it
  QSettings settings(scratch.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
  OutputFolder output(settings);
  RunState run;
  PresetList list(run);
  // The lambda asks `output` each time it is called, so a folder stored later is picked up too.
  ConversionRunner runner(list, run, QString(), [&] { return output.outputRoot(); });
  LiveAppCatalog live(systemLiveEnumerator());
  // The rows are staged before the window exists, and an unknown name ends here with status 2
  // before anything is shown.
  if (!stageState(listStateOf(name), list, run)) {
    std::fprintf(stderr, "unknown state %s; known: %s, %s\n", qPrintable(name),
                 qPrintable(screenshotStates().join(QStringLiteral(", "))),
                 qPrintable(kWindowStates.join(QStringLiteral(", "))));
    return 2;
  }
  // This folder and the Drum Rack setting are stored ahead of the window, so they are already in
  // place when its constructor runs.
  if (name == QStringLiteral("retry"))  // a folder too long for the footer
    output.store(QStringLiteral("/Volumes/Studio Archive/Projects/Blackbox Conversions/Live Sets 2024"));
  if (name == QStringLiteral("kit-rack")) output.storeDrumRack(true);
  MainWindow window(list, run, runner, output, live);
  window.resize(size);
  // Keyboard focus takes effect only in an active window, so the window is shown and activated,
  // and the pending events are handled, before stageWindow sets any focus.
  window.show();
  window.activateWindow();
  QApplication::processEvents();
  stageWindow(name, window, list);
  if (name == QStringLiteral("output-dialog")) {
    output.store(scratch.path());  // the dialog creates the folder it opens in
    // Scheduled before chooseOutput, because the picture has to be taken while that dialog is
    // open. The timer's lambda borrows `size` and `outPath` by reference, so it must fire before
    // this function returns. Rejecting the dialog afterwards closes it without choosing a folder.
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
  // A second pass over the events lets the staged changes, such as new layouts and repaints,
  // settle before the picture is taken.
  QApplication::processEvents();
  // grab() renders one widget with its children, and a dialog is a window of its own that would
  // not appear in the main window's picture. If staging opened a modal dialog, that dialog is
  // therefore pictured instead.
  QWidget* shown = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : &window;
  // The image format follows from the suffix of `outPath`. A failed save gives status 1, apart
  // from the 2 used for wrong arguments.
  if (!shown->grab().save(outPath)) {
    std::fprintf(stderr, "could not write %s\n", qPrintable(outPath));
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // Applied before any widget is created, so the window is built with the theme in place.
  applyDarkTheme(app);
  // Drops the program name, which leaves STATE at 0, the output path at 1 and the optional size at
  // 2.
  const QStringList arguments = QApplication::arguments().mid(1);
  if (arguments.size() < 2) {
    std::fprintf(stderr, "usage: tessel-screenshots STATE OUT.png [WIDTHxHEIGHT]\n");
    return 2;
  }
  // "860x540" splits into "860" and "540". value() returns an empty string for a part that is
  // absent, and toInt() turns that or any non-number into 0, so "860" alone gives 860 by 0.
  const QStringList size = arguments.value(2, QStringLiteral("860x540")).split(u'x');
  return renderScreenshot(arguments[0], arguments[1], QSize(size.value(0).toInt(), size.value(1).toInt()));
}
