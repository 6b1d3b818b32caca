// The converter runner: command line, line cutting, event decoding and application, and
// a fake converter script that splits lines, writes garbage, crashes or floods standard error.
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "model/converter.h"
#include "runner/conversion_runner.h"
#include "runner/event.h"
#include "runner/line_splitter.h"
#include "preset_tree.h"

using namespace tessel::app;

namespace {

const QByteArray kConverting = R"({"name":"Kit","status":"converting"})";
const QByteArray kDone =
    R"({"dropped":0,"missing":0,"missing_files":[],"name":"Kit","no_sound":[],"ok":true,"out":"/o/Kit.als","pads":16,"scenes":4,"tempo":"120"})";

QJsonObject object(const QByteArray& json) { return QJsonDocument::fromJson(json).object(); }

// A converter stand-in: a shell script with `body`, in a temporary folder.
class FakeConverter {
 public:
  explicit FakeConverter(const QByteArray& body, bool executable = true) {
    QFile script(path());
    script.open(QIODevice::WriteOnly);
    script.write("#!/bin/sh\n" + body + "\n");
    script.close();
    if (executable) script.setPermissions(script.permissions() | QFile::ExeOwner);
  }
  QString path() const { return dir_.filePath(QStringLiteral("tesselconv")); }
  QString folder() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
};

// A list holding one ready row "Kit" and a runner over `converterPath`.
struct Fixture {
  explicit Fixture(const QString& converterPath) : runner(converter, converterPath, [] { return QStringLiteral("/out"); }) {
    Row row;
    row.id = QStringLiteral("Kit");
    row.path = QStringLiteral("/cards/Kit");
    converter.storeRow(row);
  }
  // Runs the ready rows and waits for the end of the run.
  bool run() {
    QSignalSpy finished(&runner, &ConversionRunner::finished);
    runner.convertReady();
    return converter.running() ? finished.wait(20000) : true;
  }
  const Row& kit() const { return converter.rows()[0]; }

  Converter converter;
  ConversionRunner runner;
};

}  // namespace

class RunnerTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void splitterCutsAtLineFeedsAndKeepsTheTail() {
    LineSplitter lines;
    QCOMPARE(lines.feed("a\nb"), QList<QByteArray>{"a"});
    QCOMPARE(lines.feed("c\r\n\nd"), (QList<QByteArray>{"bc\r", ""}));
    QCOMPARE(lines.feed(""), QList<QByteArray>{});
    QCOMPARE(lines.feed("\n"), QList<QByteArray>{"d"});
  }

  void splitterDropsALineOverTheLimitWhole() {
    LineSplitter lines(4);
    QCOMPARE(lines.feed("ok\n12"), QList<QByteArray>{"ok"});
    QCOMPARE(lines.feed("345"), QList<QByteArray>{});
    QCOMPARE(lines.feed("67\nnext\n"), QList<QByteArray>{"next"});
  }

  void onlyJsonObjectsAreEvents_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("event");
    QTest::newRow("object") << kConverting << true;
    QTest::newRow("carriage return before the feed") << kConverting + "\r" << true;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("array") << QByteArray("[1,2]") << false;
    QTest::newRow("number") << QByteArray("42") << false;
    QTest::newRow("string") << QByteArray("\"Kit\"") << false;
    QTest::newRow("garbage") << QByteArray("Segmentation fault") << false;
    QTest::newRow("cut object") << kDone.left(30) << false;
  }
  void onlyJsonObjectsAreEvents() {
    QFETCH(QByteArray, line);
    QFETCH(bool, event);
    QCOMPARE(parseEvent(line).has_value(), event);
  }

  void applyingEventsSetsTheRow_data() {
    QTest::addColumn<QByteArray>("event");
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("pads");
    QTest::addColumn<qint64>("missing");
    QTest::addColumn<qint64>("silent");
    QTest::addColumn<QString>("tempo");
    QTest::addColumn<QString>("out");    // "-" for absent
    QTest::addColumn<QString>("error");  // "-" for absent
    const auto S = [](Status s) { return int(s); };
    QTest::newRow("converting resets the results")
        << kConverting << S(Status::converting) << qint64(0) << qint64(0) << qint64(0) << "" << "-" << "-";
    QTest::newRow("result") << kDone << S(Status::done) << qint64(16) << qint64(0) << qint64(0) << "120"
                            << "/o/Kit.als" << "old error";
    QTest::newRow("missing samples")
        << QByteArray(R"({"name":"Kit","ok":true,"missing":2,"no_sound":["A1","B2","C3"],"pads":"9"})")
        << S(Status::missing) << qint64(0) << qint64(2) << qint64(3) << "" << "-" << "old error";
    QTest::newRow("wrong types read as absent")
        << QByteArray(R"({"name":"Kit","ok":true,"pads":2.5,"tempo":120,"no_sound":["A1",4],"out":1})")
        << S(Status::done) << qint64(0) << qint64(0) << qint64(0) << "" << "-" << "old error";
    QTest::newRow("failure keeps the counts")
        << QByteArray(R"({"error":"preset.xml not found","name":"Kit","ok":false})") << S(Status::failed)
        << qint64(5) << qint64(1) << qint64(0) << "99" << "/old.als" << "preset.xml not found";
    QTest::newRow("neither converting nor ok is a failure")
        << QByteArray(R"({"name":"Kit","ok":"true"})") << S(Status::failed) << qint64(5) << qint64(1) << qint64(0)
        << "99" << "/old.als" << "-";
  }
  void applyingEventsSetsTheRow() {
    QFETCH(QByteArray, event);
    QFETCH(int, status);
    QFETCH(qint64, pads);
    QFETCH(qint64, missing);
    QFETCH(qint64, silent);
    QFETCH(QString, tempo);
    QFETCH(QString, out);
    QFETCH(QString, error);
    Converter converter;
    Row before;
    before.id = QStringLiteral("Kit");
    before.path = QStringLiteral("/cards/Kit");
    before.name = QStringLiteral("Custom");
    before.status = Status::missing;
    before.pads = 5;
    before.missing = 1;
    before.tempo = QStringLiteral("99");
    before.out = QStringLiteral("/old.als");
    before.error = QStringLiteral("old error");
    converter.storeRow(before);
    applyEvent(converter, object(event));
    const Row& row = converter.rows()[0];
    QCOMPARE(int(row.status), status);
    QCOMPARE(row.pads, pads);
    QCOMPARE(row.missing, missing);
    QCOMPARE(row.silent, silent);
    QCOMPARE(row.tempo, tempo);
    QCOMPARE(row.out.value_or(QStringLiteral("-")), out);
    QCOMPARE(row.error.value_or(QStringLiteral("-")), error);
    QCOMPARE(row.path, before.path);
    QCOMPARE(row.name, before.name);
  }

  void unknownNamesAppendAndNamelessEventsSetTheNotice() {
    Converter converter;
    applyEvent(converter, object(R"({"name":"Stranger","ok":true,"pads":3})"));
    QCOMPARE(converter.rows().size(), 1);
    QCOMPARE(converter.rows()[0].path, std::nullopt);
    QCOMPARE(converter.rows()[0].status, Status::done);
    applyEvent(converter, object(R"({"error":"No Blackbox preset found (drop a folder that contains preset.xml)."})"));
    QCOMPARE(converter.notice().value_or(QString()),
             QStringLiteral("No Blackbox preset found (drop a folder that contains preset.xml)."));
    applyEvent(converter, object(R"({"status":"converting"})"));
    QCOMPARE(converter.notice(), std::nullopt);
  }

  void commandLineHoldsReadyRowsWithTheirNames() {
    FakeConverter fake("printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/arguments\"");
    Fixture f(fake.path());
    Row named;
    named.id = QStringLiteral("Loops");
    named.path = QStringLiteral("/Volumes/CARD/Presets/Loops");
    named.name = QStringLiteral("Night Drive");
    f.converter.storeRow(named);
    Row converted = named;
    converted.id = QStringLiteral("Old");
    converted.status = Status::done;
    f.converter.storeRow(converted);
    Row failed = converted;
    failed.id = QStringLiteral("Broken");
    failed.path = QStringLiteral("/cards/Broken");
    failed.name.clear();
    failed.status = Status::failed;
    f.converter.storeRow(failed);  // tried again
    applyEvent(f.converter, object(R"({"name":"Pathless","ok":false})"));
    f.converter.rename(QStringLiteral("Pathless"), QString());  // ready, but without a path
    QVERIFY(f.run());
    QFile arguments(fake.folder() + QStringLiteral("/arguments"));
    QVERIFY(arguments.open(QIODevice::ReadOnly));
    QCOMPARE(arguments.readAll(), QByteArray("--app\n/out\n/cards/Kit\n/Volumes/CARD/Presets/Loops::Night Drive\n/cards/Broken\n"));
  }

  void nothingReadyStartsNothing() {
    Fixture f(QStringLiteral("/no/such/tesselconv"));
    f.converter.rename(QStringLiteral("Kit"), QString());
    applyEvent(f.converter, object(R"({"name":"Kit","status":"converting"})"));
    f.converter.setNotice(QStringLiteral("earlier"));
    f.runner.convertReady();
    QCOMPARE(f.converter.notice(), std::nullopt);  // a missing converter would have said so
    QVERIFY(!f.converter.running());
  }

  void fakeConverterRuns_data() {
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<int>("status");  // of row Kit after the run
    QTest::addColumn<int>("rows");
    const QByteArray converting = "printf '%s\\n' '" + kConverting + "'\n";
    const QByteArray done = "printf '%s\\n' '" + kDone + "'\n";
    QTest::newRow("one event split across three reads")
        << QByteArray("printf '{\"name\":\"Ki'; sleep 0.2; printf 't\",\"status\":'; sleep 0.2; "
                      "printf '\"converting\"}\\n'")
        << int(Status::failed) << 1;  // started, and the converter ended without its result
    QTest::newRow("two events in one read") << QByteArray("printf '%s\\n%s\\n' '" + kConverting + "' '" + kDone + "'")
                                            << int(Status::done) << 1;
    QTest::newRow("garbage lines between events")
        << converting + "echo '[1,2]'; echo 42; echo; echo 'not json'\n" + done << int(Status::done) << 1;
    QTest::newRow("non-zero exit after every result keeps the results")
        << converting + done + "exit 3" << int(Status::done) << 1;
    QTest::newRow("last line without a line feed is dropped")
        << converting + "printf '%s' '" + kDone + "'" << int(Status::failed) << 1;
    QTest::newRow("several MB on standard error")
        << converting + "head -c 8000000 /dev/zero | tr '\\0' x >&2\n" + done << int(Status::done) << 1;
    QTest::newRow("events for unknown presets append rows")
        << QByteArray("echo '{\"name\":\"Other\",\"ok\":true}'") << int(Status::ready) << 2;
  }
  void fakeConverterRuns() {
    QFETCH(QByteArray, script);
    QFETCH(int, status);
    QFETCH(int, rows);
    FakeConverter fake(script);
    Fixture f(fake.path());
    QSignalSpy running(&f.converter, &Converter::runningChanged);
    QVERIFY(f.run());
    QCOMPARE(int(f.kit().status), status);
    QCOMPARE(f.converter.rows().size(), rows);
    QCOMPARE(running.size(), 2);  // on, then off once the output is drained
    QVERIFY(!f.converter.running());
    QCOMPARE(f.converter.notice(), std::nullopt);
  }

  // Rows Kit and Next go to the converter, which reports Kit's start and then stops as the case says.
  void aStoppedConverterFailsTheUnfinishedRows_data() {
    QTest::addColumn<QByteArray>("stop");
    QTest::addColumn<QString>("kit");   // status label and help text of Kit afterwards
    QTest::addColumn<QString>("next");  // the same for Next
    const QString crashed = QStringLiteral("Failed: The converter stopped unexpectedly (signal 11).");
    QTest::newRow("crash") << QByteArray("kill -SEGV $$") << crashed << crashed;
    QTest::newRow("killed") << QByteArray("kill -KILL $$")
                            << "Failed: The converter stopped unexpectedly (signal 9)."
                            << "Failed: The converter stopped unexpectedly (signal 9).";
    QTest::newRow("non-zero exit") << QByteArray("exit 3")
                                   << "Failed: The converter stopped unexpectedly (exit status 3)."
                                   << "Failed: The converter stopped unexpectedly (exit status 3).";
    // A clean exit that leaves Kit without a result: Kit fails, Next was never started and stays ready.
    QTest::newRow("clean exit without a result") << QByteArray("exit 0")
                                                 << "Failed: The converter ended without a result for this preset."
                                                 << "Ready: ";
  }
  void aStoppedConverterFailsTheUnfinishedRows() {
    QFETCH(QByteArray, stop);
    QFETCH(QString, kit);
    QFETCH(QString, next);
    FakeConverter fake("printf '%s\\n' '" + kConverting + "'\n" + stop);
    Fixture f(fake.path());
    Row row;
    row.id = QStringLiteral("Next");
    row.path = QStringLiteral("/cards/Next");
    f.converter.storeRow(row);
    row.id = QStringLiteral("Earlier");
    row.status = Status::done;
    row.out = QStringLiteral("/o/Earlier.als");
    f.converter.storeRow(row);
    QVERIFY(f.run());
    const auto state = [&](int index) {
      const Row& r = f.converter.rows()[index];
      return statusLabel(r.status) + QStringLiteral(": ") + r.error.value_or(QString());
    };
    QCOMPARE(state(0), kit);
    QCOMPARE(state(1), next);
    QCOMPARE(state(2), QStringLiteral("Converted: "));  // not part of the run
    QVERIFY(!f.converter.running());
    QCOMPARE(f.converter.progress(), (std::pair{0, 0}));
  }

  void failedRowsAreConvertedAgainAndProgressCounts() {
    // Reports two starts, a fifth of a second apart, and no results.
    FakeConverter fake(
        "for p in Kit Next; do printf '{\"name\":\"%s\",\"status\":\"converting\"}\\n' $p; sleep 0.2; done");
    Fixture f(fake.path());
    applyEvent(f.converter, object(R"({"name":"Kit","ok":false,"error":"earlier failure"})"));
    Row next;
    next.id = QStringLiteral("Next");
    next.path = QStringLiteral("/cards/Next");
    f.converter.storeRow(next);
    QCOMPARE(f.converter.convertibleCount(), 2);
    QList<std::pair<int, int>> seen;
    connect(&f.converter, &Converter::progressChanged, [&] { seen.append(f.converter.progress()); });
    QVERIFY(f.run());
    QCOMPARE(seen, (QList<std::pair<int, int>>{{0, 2}, {1, 2}, {2, 2}, {0, 0}}));
    // Both started and got no result: failed again, with the clean-exit text instead of the old error.
    QCOMPARE(f.kit().error.value_or(QString()), QStringLiteral("The converter ended without a result for this preset."));
  }

  void converterThatCannotRunLeavesANotice_data() {
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("notice");
    QTest::newRow("missing") << false << "The converter is missing from the app.";
    QTest::newRow("not executable") << true << "Could not start the converter: ";
  }
  void converterThatCannotRunLeavesANotice() {
    QFETCH(bool, present);
    QFETCH(QString, notice);
    FakeConverter fake("echo never", /*executable=*/false);
    Fixture f(present ? fake.path() : fake.folder() + QStringLiteral("/absent"));
    QVERIFY(f.run());
    QVERIFY(!f.converter.running());
    QVERIFY2(f.converter.notice().value_or(QString()).startsWith(notice), qPrintable(*f.converter.notice()));
    QCOMPARE(f.kit().status, Status::ready);
  }

  void defaultConverterSitsBesideTheApp() {
    QCOMPARE(QFileInfo(ConversionRunner::defaultConverterPath()).absolutePath(),
             QCoreApplication::applicationDirPath());
  }
};

QTEST_GUILESS_MAIN(RunnerTest)
#include "app_runner_test.moc"
