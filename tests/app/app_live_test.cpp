// Finding the installed Live applications through a fake enumerator, ordering them, and the
// texts of the "Open in Live" control.
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>

#include "live/installed_lives.h"
#include "live/live_apps.h"
#ifdef TESSEL_HAS_BUNDLE_SCAN
#include "live/plist_reader.h"
#endif

using namespace tessel::app;

namespace {

// Reports the listed applications per bundle identifier, with the version text of each location.
class FakeEnumerator final : public LiveEnumerator {
 public:
  // The order of each list is the order findLiveApps receives, and equalVersionsKeepTheirOrder
  // relies on it. An identifier without an entry gives an empty list, so a test fills in just the
  // identifiers it needs.
  QHash<QString, QStringList> byId;
  QHash<QString, QString> versions;  // location → short version; absent means unreadable

  QStringList applications(const QString& bundleId) const override { return byId.value(bundleId); }
  // contains() is asked first because value() gives an empty text for an absent key, and an
  // unreadable version would then look like an empty one. Both cases occur below: Broken.app has
  // no entry, Blank.app has a text of blanks.
  std::optional<QString> shortVersion(const QString& location) const override {
    if (!versions.contains(location)) return std::nullopt;
    return versions.value(location);
  }
};

// Reduces a result to its version texts, so one comparison checks which applications were kept,
// their order and how the texts were trimmed.
QStringList versionsOf(const QList<LiveApp>& apps) {
  QStringList result;
  for (const LiveApp& app : apps) result.append(app.version);
  return result;
}

// The values follow the field order of LiveApp. The last one is 12 whatever version is passed, so
// a test that uses this helper must not depend on the major number.
LiveApp app(const QString& name, const QString& version) {
  return {"/Applications/" + name + ".app", name, version, 12};
}

}  // namespace

// Qt Test finds the private slots through the meta-object and runs a test once per row of the
// table its _data slot fills. A failed QCOMPARE or QVERIFY returns from the function it stands in,
// so the lines after it do not run.
class LiveTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void versionsCompareDigitRunsByValue_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order");
    // The last runs are compared as 10 and 4, which makes the first text greater. Compared as
    // plain text, "1" would come before "4" and the answer would be -1.
    QTest::newRow("runs by value") << "11.3.10"
                                   << "11.3.4" << 1;
    QTest::newRow("major first") << "12.0"
                                 << "11.3.13" << 1;
    QTest::newRow("equal") << "12.1.5"
                           << "12.1.5" << 0;
    // 01 and 1 have the same value, so two different texts can compare as equal.
    QTest::newRow("leading zeros") << "12.01"
                                   << "12.1" << 0;
    // "12.0" is the beginning of "12.0b5", and the text that ends first is the lesser. A beta
    // therefore ranks above the plain version of the same number, which decides the order in
    // onlyLive11AndLaterNewestFirst.
    QTest::newRow("shorter is less") << "12.0"
                                     << "12.0b5" << -1;
    QTest::newRow("letters by code point") << "12.0b5"
                                           << "12.0a9" << 1;
    QTest::newRow("case sensitive") << "12.0B"
                                    << "12.0b" << -1;
  }
  void versionsCompareDigitRunsByValue() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    // The result has to be exactly -1, 0 or 1, since it is compared for equality with the table
    // and not by its sign.
    QCOMPARE(compareVersions(a, b), order);
    // Swapping the arguments must swap the sign; sorting with a comparison that breaks this rule
    // has no defined order.
    QCOMPARE(compareVersions(b, a), -order);
  }

  // Nine applications are reported under two identifiers and four are kept. Version 10.1.43 is too
  // old, Broken.app has no version, Blank.app has blanks alone, Odd.app begins with a letter, and
  // Wide.app has digits outside ASCII.
  void onlyLive11AndLaterNewestFirst() {
    FakeEnumerator live;
    live.byId[QStringLiteral("com.ableton.live")] = {"/A/Ableton Live 10 Suite.app",
                                                     "/A/Ableton Live 11 Suite.app",
                                                     "/A/Ableton Live 12 Suite.app",
                                                     "/A/Ableton Live 11 Lite.app",
                                                     "/A/Broken.app",
                                                     "/A/Blank.app",
                                                     "/A/Odd.app",
                                                     "/A/Wide.app"};
    live.byId[QStringLiteral("com.ableton.live.beta")] = {"/A/Ableton Live 12 Beta.app"};
    live.versions = {{"/A/Ableton Live 10 Suite.app", "10.1.43"},
                     {"/A/Ableton Live 11 Suite.app", "11.3.4"},
                     {"/A/Ableton Live 12 Suite.app", "12.0 2024-05-01"},  // build suffix after a blank
                     {"/A/Ableton Live 11 Lite.app", "  11.3.10"},
                     {"/A/Blank.app", "   "},
                     {"/A/Odd.app", "v12"},
                     {"/A/Wide.app", QString::fromUtf8("\uff11\uff12.0")},  // numeric, but not ASCII digits
                     {"/A/Ableton Live 12 Beta.app", "12.0b5"}};
    const QList<LiveApp> apps = findLiveApps(live);
    // Leading blanks are dropped and the text is cut at the next blank, so "  11.3.10" gives
    // 11.3.10 and "12.0 2024-05-01" gives 12.0. The beta comes first although it was reported
    // under the second identifier: the sort covers both lists together.
    QCOMPARE(versionsOf(apps), (QStringList{"12.0b5", "12.0", "11.3.10", "11.3.4"}));
    // The enumerator supplies no names; this one is the last part of the location without ".app".
    QCOMPARE(apps[1].name, QStringLiteral("Ableton Live 12 Suite"));
    QCOMPARE(apps[1].major, 12);
    QCOMPARE(apps[1].url, QStringLiteral("/A/Ableton Live 12 Suite.app"));
  }

  void theSameInstallationIsListedOnce() {
#ifdef Q_OS_WIN
    QSKIP("QFile::link makes .lnk shortcuts on Windows, not symbolic links");
#endif
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("Ableton Live 12 Suite.app"));
    const QString link = dir.filePath(QStringLiteral("Live Link.app"));
    // A real folder is needed here, since only the file system can tell that the two paths are one
    // place. The made-up /A/ paths of the other tests do not exist, and applications at such paths
    // must still be listed.
    QDir().mkpath(real);
    QVERIFY(QFile::link(real, link));
    FakeEnumerator live;
    // Three reports lead to one folder: its own path, a link to it, and its own path again under
    // the other identifier. Duplicates therefore have to be found across identifiers as well as
    // within one.
    live.byId[QStringLiteral("com.ableton.live")] = {real, link};
    live.byId[QStringLiteral("com.ableton.live.beta")] = {real};
    live.versions = {{real, "12.1.5"}, {link, "12.1.5"}};
    const QList<LiveApp> apps = findLiveApps(live);
    QCOMPARE(apps.size(), 1);
    QCOMPARE(apps[0].url, real);
  }

  void equalVersionsKeepTheirOrder() {
    FakeEnumerator live;
    live.byId[QStringLiteral("com.ableton.live")] = {"/A/Suite.app", "/A/Standard.app"};
    live.versions = {{"/A/Suite.app", "12.1"}, {"/A/Standard.app", "12.1"}};
    const QList<LiveApp> apps = findLiveApps(live);
    // Sorting ties by name would give "StandardSuite", so this tells a stable sort from one that
    // orders equal versions in some other way.
    QCOMPARE(apps[0].name + apps[1].name, QStringLiteral("SuiteStandard"));
  }

  // With no application the help states the requirement, with one it gives name and version, and
  // with more it names the first and points to the arrow.
  void controlTextsFollowTheNumberOfApps() {
    const LiveApp suite12 = app(QStringLiteral("Ableton Live 12 Suite"), QStringLiteral("12.1.5"));
    const LiveApp suite11 = app(QStringLiteral("Ableton Live 11 Suite"), QStringLiteral("11.3.13"));
    QCOMPARE(openInLiveHelp({}), QStringLiteral("Ableton Live 11 or later is needed to open this set."));
    QCOMPARE(openInLiveHelp({suite12}), QStringLiteral("Opens in Ableton Live 12 Suite 12.1.5"));
    QCOMPARE(openInLiveHelp({suite12, suite11}),
             QStringLiteral("Opens in Ableton Live 12 Suite. Click the arrow to pick another version."));
    QCOMPARE(versionMenuLabel(suite11), QStringLiteral("Ableton Live 11 Suite (11.3.13)"));
    // The first argument is the user's choice, if there is one. Without it the first application
    // of the list is taken, and an empty list gives none.
    QCOMPARE(appToOpenWith(std::nullopt, {}), std::nullopt);
    QCOMPARE(appToOpenWith(std::nullopt, {suite12, suite11}), suite12);
    QCOMPARE(appToOpenWith(suite11, {suite12, suite11}), suite11);
  }

  void catalogLooksOnceOffTheMainThread() {
    // An enumerator that blocks until released, as a slow disk would, and notes its thread.
    struct Slow final : LiveEnumerator {
      // The semaphore starts with no permits, so acquire() holds the lookup until the test
      // releases it. The checks made before that do not depend on timing. Both fields are mutable
      // because the enumerator's methods are const.
      mutable QSemaphore gate;
      // Written on the lookup's thread and read on the test's, hence atomic.
      mutable std::atomic<QThread*> thread{nullptr};
      QStringList applications(const QString& id) const override {
        thread = QThread::currentThread();
        // Just one identifier waits, so a single release() is enough to let the whole lookup
        // finish.
        if (id == QStringLiteral("com.ableton.live")) gate.acquire();
        return id == QStringLiteral("com.ableton.live") ? QStringList{"/A/Live.app"} : QStringList();
      }
      std::optional<QString> shortVersion(const QString&) const override { return QStringLiteral("11.0"); }
    };
    auto owned = std::make_unique<Slow>();
    // The pointer is taken before ownership moves to the catalog. It is used until the thread is
    // checked below, so the enumerator has to live beyond the end of the lookup.
    Slow* slow = owned.get();
    LiveAppCatalog catalog(std::move(owned));
    // The spy is connected before start(), so the signal cannot be missed.
    QSignalSpy ready(&catalog, &LiveAppCatalog::ready);
    catalog.start();  // returns while the lookup is blocked
    QVERIFY(!catalog.isReady());
    QVERIFY(catalog.apps().isEmpty());
    slow->gate.release();
    // wait() runs the event loop, which a signal queued from another thread needs to be delivered.
    // It returns as soon as the signal comes, or false after five seconds.
    QVERIFY(ready.wait(5000));
    QCOMPARE(catalog.apps().size(), 1);
    QVERIFY(slow->thread.load() != QThread::currentThread());
    catalog.start();  // once per run
    // Here success means that nothing arrives, so a passing run spends the full 200 ms.
    QVERIFY(!ready.wait(200));
  }

#ifdef TESSEL_HAS_BUNDLE_SCAN  // not on Windows, which has no bundles
  // Bundles in an application folder and one folder below, with XML and binary Info.plists.
  void bundleScanReadsXmlAndBinaryPlists() {
    QTemporaryDir dir;
    const auto bundle = [&](const QString& path, const QByteArray& plist) {
      QDir().mkpath(dir.filePath(path + QStringLiteral("/Contents")));
      QFile file(dir.filePath(path + QStringLiteral("/Contents/Info.plist")));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(plist);
    };
    // FIXTURE_DIR must be a string literal, because it is joined to "/" at compile time. A fixture
    // that cannot be opened gives empty bytes, and the version comparison below then fails.
    const auto fixture = [](const char* name) {
      QFile file(QStringLiteral(FIXTURE_DIR "/") + QLatin1String(name));
      return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const auto xml = [](const char* id, const char* version) {
      return QByteArray(
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
                 "  <key>CFBundleIdentifier</key><string>") +
             id + "</string>\n  <key>CFBundleShortVersionString</key><string>" + version +
             "</string>\n</dict></plist>\n";
    };
    bundle(QStringLiteral("Apps/Ableton Live 11 Suite.app"), xml("com.ableton.live", "11.3.13"));
    bundle(QStringLiteral("Apps/Ableton Live 10 Suite.app"), xml("com.ableton.live", "10.1.43"));
    bundle(QStringLiteral("Apps/Music/Ableton Live 12 Suite.app"), fixture("live-12-suite.binary.plist"));
    bundle(QStringLiteral("Home/Ableton Live 12 Beta.app"), fixture("live-12-beta.binary.plist"));
    // This bundle is dropped for its identifier, as the one below is for its depth. Both say 13.0,
    // so either would head the list if it got through.
    bundle(QStringLiteral("Apps/Notes.app"), xml("com.example.notes", "13.0"));
    bundle(QStringLiteral("Apps/Broken.app"), "not a plist");
    bundle(QStringLiteral("Apps/Deeper/Still/Ableton Live 9.app"), xml("com.ableton.live", "13.0"));  // too deep
    // The folder "Missing" is not created: a root that does not exist must add nothing and must
    // not stop the scan of the others.
    BundleScanEnumerator scan({dir.filePath(QStringLiteral("Apps")), dir.filePath(QStringLiteral("Home")),
                               dir.filePath(QStringLiteral("Missing"))});
    // The enumerator hands on the text as the plist has it, build suffix included. findLiveApps
    // cuts it at the blank, which is why the list below shows 12.1.5.
    QCOMPARE(scan.shortVersion(dir.filePath(QStringLiteral("Apps/Music/Ableton Live 12 Suite.app"))),
             QStringLiteral("12.1.5 (2024-11-19_4bbd7d5e4f)"));
    QCOMPARE(scan.shortVersion(dir.filePath(QStringLiteral("Apps/Broken.app"))), std::nullopt);
    const QList<LiveApp> apps = findLiveApps(scan);
    QStringList found;
    for (const LiveApp& app : apps) found.append(app.name + u' ' + app.version);
    QCOMPARE(found, (QStringList{"Ableton Live 12 Beta 12.2b3", "Ableton Live 12 Suite 12.1.5",
                                 "Ableton Live 11 Suite 11.3.13"}));
  }

  void plistReadingRefusesWhatIsNoString_data() {
    QTest::addColumn<QByteArray>("plist");
    QTest::newRow("not a dictionary") << QByteArray("<plist version=\"1.0\"><array><string>x</string></array></plist>");
    // The key is right but its value is an integer, which is refused and not turned into the text
    // "12".
    QTest::newRow("a number") << QByteArray(
        "<plist version=\"1.0\"><dict><key>CFBundleShortVersionString</key><integer>12</integer></dict></plist>");
    QTest::newRow("empty file") << QByteArray();
    // A binary header with three bytes after it leaves no room for the trailer a reader starts
    // from.
    QTest::newRow("truncated binary") << QByteArray("bplist00\xd3\x01\x02");
    // The plist itself is valid and blanks after the root element are allowed in XML, so the size
    // alone, just over 2 MiB, is the ground for refusal.
    QTest::newRow("over a MiB") << QByteArray(
        "<plist version=\"1.0\"><dict><key>CFBundleShortVersionString</key><string>12.0</string></dict></plist>" +
        QByteArray(2 << 20, ' '));
  }
  void plistReadingRefusesWhatIsNoString() {
    QFETCH(QByteArray, plist);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("Info.plist")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(plist);
    // Closing writes out what QFile still buffers; plistString opens the file by name and could
    // otherwise find it empty.
    file.close();
    QCOMPARE(plistString(file.fileName(), QStringLiteral("CFBundleShortVersionString")), std::nullopt);
  }
#endif

  // %ProgramData%\Ableton\Live *\Program\Ableton Live *.exe, versions from the program or its name.
  void programDataScanFindsLivePrograms() {
    QTemporaryDir dir;
    // The programs are empty files, as the scan goes by path. The parent folders are made first
    // because opening a file does not create them.
    const auto program = [&](const QString& path) {
      QDir().mkpath(QFileInfo(dir.filePath(path)).path());
      QFile file(dir.filePath(path));
      QVERIFY(file.open(QIODevice::WriteOnly));
    };
    program(QStringLiteral("Ableton/Live 11 Suite/Program/Ableton Live 11 Suite.exe"));
    program(QStringLiteral("Ableton/Live 12 Suite/Program/Ableton Live 12 Suite.exe"));
    program(QStringLiteral("Ableton/Live 12 Beta/Program/Ableton Live 12 Beta.exe"));
    program(QStringLiteral("Ableton/Live 10 Suite/Program/Ableton Live 10 Suite.exe"));
    program(QStringLiteral("Ableton/Live 12 Suite/Program/Uninstall.exe"));
    program(QStringLiteral("Ableton/Live 12 Suite/Ableton Live 12 Suite.exe"));  // not in Program
    program(QStringLiteral("Ableton/Shared/Program/Ableton Live 13.exe"));       // not a Live folder
    const QString root = dir.path();
    // The result is sorted by path, not in order of creation. Version 10 is still in it: the scan
    // does not judge versions, findLiveApps does that later.
    QCOMPARE(scanProgramData(root), (QStringList{root + "/Ableton/Live 10 Suite/Program/Ableton Live 10 Suite.exe",
                                                 root + "/Ableton/Live 11 Suite/Program/Ableton Live 11 Suite.exe",
                                                 root + "/Ableton/Live 12 Beta/Program/Ableton Live 12 Beta.exe",
                                                 root + "/Ableton/Live 12 Suite/Program/Ableton Live 12 Suite.exe"}));

    // The version resource where it can be read (here: the Suite's), otherwise the program's name.
    ProgramDataEnumerator live(root, [](const QString& program) -> std::optional<QString> {
      if (program.endsWith(QStringLiteral("Live 12 Suite.exe"))) return QStringLiteral("12.1.5");
      return std::nullopt;
    });
    // The beta identifier yields nothing here, yet the beta program is in the list below, so it is
    // reported under another identifier and not twice.
    QVERIFY(live.applications(QStringLiteral("com.ableton.live.beta")).isEmpty());
    QStringList found;
    for (const LiveApp& app : findLiveApps(live)) found.append(app.name + u' ' + app.version);
    // 12.1.5 goes before 12 because the shorter text is the lesser. The beta's 12 and the 11 come
    // from the program names, and version 10 has been dropped.
    QCOMPARE(found,
             (QStringList{"Ableton Live 12 Suite 12.1.5", "Ableton Live 12 Beta 12", "Ableton Live 11 Suite 11"}));
  }

  void programNamesTellTheirVersion_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("version");  // "-" for none
    QTest::newRow("suite") << "C:/ProgramData/Ableton/Live 12 Suite/Program/Ableton Live 12 Suite.exe"
                           << "12";
    QTest::newRow("dotted") << "Ableton Live 11.3 Lite.exe"
                            << "11.3";
    QTest::newRow("no number") << "Ableton Live Suite.exe"
                               << "-";
    // The number has to stand as a word of its own, so "12b" counts as no version even though
    // compareVersions can order letters.
    QTest::newRow("number glued to a word") << "Ableton Live 12b.exe"
                                            << "-";
  }
  void programNamesTellTheirVersion() {
    QFETCH(QString, program);
    QFETCH(QString, version);
    QCOMPARE(versionFromProgramName(program).value_or(QStringLiteral("-")), version);
  }
};

// A QCoreApplication without a GUI is enough, and it provides the event loop QSignalSpy::wait()
// needs. The .moc include below is required because the Q_OBJECT class is defined in a source
// file.
QTEST_GUILESS_MAIN(LiveTest)
#include "app_live_test.moc"
