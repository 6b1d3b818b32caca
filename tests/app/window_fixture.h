// The window the window suites drive: over a fresh list, with its settings in a temporary file,
// Live installations as a test gives them, and the converter program a test names.
#pragma once

#include <QHash>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "live/live_apps.h"
#include "model/add_presets.h"
#include "model/output_folder.h"
#include "model/preset_list.h"
#include "model/run_state.h"
#include "runner/conversion_runner.h"
#include "ui/main_window.h"

// Live as installed on a test's machine: the Live programs `versions` names, each with its version.
class FakeLive final : public tessel::app::LiveEnumerator {
 public:
  explicit FakeLive(QHash<QString, QString> versions = {}) : versions_(std::move(versions)) {}
  QStringList applications(const QString& id) const override {
    return id == QStringLiteral("com.ableton.live") ? versions_.keys() : QStringList();
  }
  std::optional<QString> shortVersion(const QString& location) const override { return versions_.value(location); }

 private:
  QHash<QString, QString> versions_;
};

// The window, shown, with the converter at `converterPath` (none there when empty) and the Live
// programs of `liveVersions`.
struct WindowFixture {
  explicit WindowFixture(const QString& converterPath, QHash<QString, QString> liveVersions = {})
      : settings(scratch.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat),
        output(settings),
        list(run),
        runner(list, run,
               converterPath.isEmpty() ? scratch.filePath(QStringLiteral("absent/tesselconv")) : converterPath,
               [this] { return output.outputRoot(); }),
        live(std::make_unique<FakeLive>(std::move(liveVersions))),
        window(list, run, runner, output, live) {
    window.show();
  }

  QTemporaryDir scratch;
  QSettings settings;
  tessel::app::OutputFolder output;
  tessel::app::RunState run;
  tessel::app::PresetList list;
  tessel::app::ConversionRunner runner;
  tessel::app::LiveAppCatalog live;
  tessel::app::MainWindow window;
};
