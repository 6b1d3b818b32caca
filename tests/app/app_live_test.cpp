// Finding the installed Live applications through a fake enumerator, ordering them, and the
// texts of the "Open in Live" control.
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QtTest>

#include "live/live_apps.h"

using namespace tessel::app;

namespace {

// Reports the listed applications per bundle identifier, with the version text of each location.
class FakeEnumerator final : public LiveEnumerator {
 public:
  QHash<QString, QStringList> byId;
  QHash<QString, QString> versions;  // location → short version; absent means unreadable

  QStringList applications(const QString& bundleId) const override { return byId.value(bundleId); }
  std::optional<QString> shortVersion(const QString& location) const override {
    if (!versions.contains(location)) return std::nullopt;
    return versions.value(location);
  }
};

QStringList versionsOf(const QList<LiveApp>& apps) {
  QStringList result;
  for (const LiveApp& app : apps) result.append(app.version);
  return result;
}

LiveApp app(const QString& name, const QString& version) { return {"/Applications/" + name + ".app", name, version, 12}; }

}  // namespace

class LiveTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void versionsCompareDigitRunsByValue_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order");
    QTest::newRow("runs by value") << "11.3.10" << "11.3.4" << 1;
    QTest::newRow("major first") << "12.0" << "11.3.13" << 1;
    QTest::newRow("equal") << "12.1.5" << "12.1.5" << 0;
    QTest::newRow("leading zeros") << "12.01" << "12.1" << 0;
    QTest::newRow("shorter is less") << "12.0" << "12.0b5" << -1;
    QTest::newRow("letters by code point") << "12.0b5" << "12.0a9" << 1;
    QTest::newRow("case sensitive") << "12.0B" << "12.0b" << -1;
  }
  void versionsCompareDigitRunsByValue() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    QCOMPARE(compareVersions(a, b), order);
    QCOMPARE(compareVersions(b, a), -order);
  }

  void onlyLive11AndLaterNewestFirst() {
    FakeEnumerator live;
    live.byId[QStringLiteral("com.ableton.live")] = {"/A/Ableton Live 10 Suite.app", "/A/Ableton Live 11 Suite.app",
                                                     "/A/Ableton Live 12 Suite.app", "/A/Ableton Live 11 Lite.app",
                                                     "/A/Broken.app", "/A/Blank.app", "/A/Odd.app", "/A/Wide.app"};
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
    QCOMPARE(versionsOf(apps), (QStringList{"12.0b5", "12.0", "11.3.10", "11.3.4"}));
    QCOMPARE(apps[1].name, QStringLiteral("Ableton Live 12 Suite"));
    QCOMPARE(apps[1].major, 12);
    QCOMPARE(apps[1].url, QStringLiteral("/A/Ableton Live 12 Suite.app"));
  }

  void theSameInstallationIsListedOnce() {
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("Ableton Live 12 Suite.app"));
    const QString link = dir.filePath(QStringLiteral("Live Link.app"));
    QDir().mkpath(real);
    QVERIFY(QFile::link(real, link));
    FakeEnumerator live;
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
    QCOMPARE(apps[0].name + apps[1].name, QStringLiteral("SuiteStandard"));
  }

  void controlTextsFollowTheNumberOfApps() {
    const LiveApp suite12 = app(QStringLiteral("Ableton Live 12 Suite"), QStringLiteral("12.1.5"));
    const LiveApp suite11 = app(QStringLiteral("Ableton Live 11 Suite"), QStringLiteral("11.3.13"));
    QCOMPARE(openInLiveHelp({}), QStringLiteral("Ableton Live 11 or later is needed to open this set."));
    QCOMPARE(openInLiveHelp({suite12}), QStringLiteral("Opens in Ableton Live 12 Suite 12.1.5"));
    QCOMPARE(openInLiveHelp({suite12, suite11}),
             QStringLiteral("Opens in Ableton Live 12 Suite. Click the arrow to pick another version."));
    QCOMPARE(versionMenuLabel(suite11), QStringLiteral("Ableton Live 11 Suite (11.3.13)"));
    QCOMPARE(appToOpenWith(std::nullopt, {}), std::nullopt);
    QCOMPARE(appToOpenWith(std::nullopt, {suite12, suite11}), suite12);
    QCOMPARE(appToOpenWith(suite11, {suite12, suite11}), suite11);
  }

  void catalogLooksOnlyOnce() {
    auto live = std::make_unique<FakeEnumerator>();
    FakeEnumerator* view = live.get();
    view->byId[QStringLiteral("com.ableton.live")] = {"/A/Live.app"};
    view->versions = {{"/A/Live.app", "11.0"}};
    LiveAppCatalog catalog(std::move(live));
    QCOMPARE(catalog.apps().size(), 1);
    view->byId.clear();  // installed or removed while running: not noticed
    QCOMPARE(catalog.apps().size(), 1);
  }
};

QTEST_GUILESS_MAIN(LiveTest)
#include "app_live_test.moc"
