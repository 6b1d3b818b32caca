// The app's Windows paths, run for real under Wine: Live discovery reads the programs under
// %ProgramData% (placed by the windows_live_*_installed fixtures) and their version resources;
// "Show in Explorer" starts explorer.exe (the stand-in beside this program records its command
// line); the converter is found beside the program and converts the example. When
// TESSEL_WINDOWS_SET_DIR is set, the set is written there, for comparing with the Linux one.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "live/live_apps.h"
#include "live/open_set.h"
#include "model/add_presets.h"
#include "model/preset_list.h"
#include "model/run_state.h"
#include "runner/conversion_runner.h"

using namespace tessel::app;

class WindowsPathsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void liveProgramsUnderProgramDataNewestFirst() {
    const QList<LiveApp> apps = findLiveApps(*systemLiveEnumerator());
    QCOMPARE(apps.size(), 2);
    const QString programs = qEnvironmentVariable("ProgramData") + QStringLiteral("/Ableton");
    QCOMPARE(QDir::fromNativeSeparators(apps[0].url),
             QDir::fromNativeSeparators(programs) + QStringLiteral("/Live 12 Suite/Program/Ableton Live 12 Suite.exe"));
    QCOMPARE(apps[0].name, QStringLiteral("Ableton Live 12 Suite"));
    QCOMPARE(apps[0].version, QStringLiteral("12.0.5"));  // from the version resource, not the name
    QCOMPARE(apps[1].name, QStringLiteral("Ableton Live 11 Suite"));
    QCOMPARE(apps[1].version, QStringLiteral("11.3.13"));
  }

  void showInExplorerSelectsTheSet() {
    QTemporaryDir scratch;
    const QString log = scratch.filePath(QStringLiteral("explorer.log"));
    qputenv("TESSEL_FAKE_PROGRAM_LOG", QDir::toNativeSeparators(log).toUtf8());
    QVERIFY(QDir().mkpath(scratch.filePath(QStringLiteral("Demo Kit Project"))));
    QFile set(scratch.filePath(QStringLiteral("Demo Kit Project/Demo Kit.als")));
    QVERIFY(set.open(QIODevice::WriteOnly));
    set.close();
    QVERIFY(revealInFileManager(set.fileName()));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(log).size() > 0, 30000);
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()).simplified(),  // Qt puts two spaces after the program
             QStringLiteral("explorer.exe /select, \"%1\"").arg(QDir::toNativeSeparators(set.fileName())));
  }

  void converterBesideTheProgramConvertsTheExample() {
    const QString converterPath = ConversionRunner::defaultConverterPath();
    QCOMPARE(QDir::fromNativeSeparators(converterPath),
             QCoreApplication::applicationDirPath() + QStringLiteral("/tesselconv.exe"));
    QVERIFY(QFile::exists(converterPath));

    QTemporaryDir scratch;
    const QString out = qEnvironmentVariable("TESSEL_WINDOWS_SET_DIR", scratch.path());
    QVERIFY(QDir().mkpath(out));
    RunState run;
    PresetList list(run);
    addPresets(list, {QStringLiteral(EXAMPLE_PRESET_DIR)});
    QCOMPARE(list.rows().size(), 1);
    ConversionRunner runner(list, run, converterPath, [&] { return out; });
    QSignalSpy finished(&runner, &ConversionRunner::finished);
    runner.convertReady();
    QVERIFY(finished.wait(120000));
    const Row& row = list.rows()[0];
    QVERIFY2(row.status == Status::done || row.status == Status::missing, qPrintable(row.error.value_or(QString())));
    QVERIFY(row.out.has_value());
    QCOMPARE(QFileInfo(*row.out).canonicalFilePath(),
             QFileInfo(out + QStringLiteral("/Demo Kit Project/Demo Kit.als")).canonicalFilePath());
  }
};

QTEST_GUILESS_MAIN(WindowsPathsTest)
#include "app_windows_test.moc"
