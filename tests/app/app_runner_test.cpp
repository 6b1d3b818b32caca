// The converter runner: command line, line cutting, event decoding and application, matching
// events to rows, stopping, and a stand-in converter (fake_converter.cpp) that splits lines,
// writes garbage, crashes, floods standard error or takes its time to stop.
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "model/notices.h"
#include "model/preset_list.h"
#include "model/run_state.h"
#include "preset_tree.h"
#include "runner/conversion_runner.h"
#include "runner/event.h"
#include "runner/line_splitter.h"
#include "stand_in_converter.h"
#include "under_wine.h"

using namespace tessel::app;

namespace {

const QByteArray kConverting = R"({"name":"Kit","status":"converting"})";
// A complete result with nothing missing. The tempo is a string while the pads are a number, which
// are the types the decoder accepts.
const QByteArray kDone =
    R"({"dropped":0,"missing":0,"missing_files":[],"name":"Kit","no_sound":[],"ok":true,"out":"/o/Kit.als","pads":16,"scenes":4,"tempo":"120"})";

// Returns the event of a line the test knows to be one.
tessel::RunEvent object(const QByteArray& json) { return parseEvent(json).value(); }

// A list holding one ready row "Kit" and a runner over `converterPath`.
struct Fixture {
  // The runner asks for the output folder through a callback. Here the callback gives the fixed
  // "/out", which the command line tests expect among the arguments.
  explicit Fixture(const QString& converterPath)
      : list(state), runner(list, state, converterPath, [] { return QStringLiteral("/out"); }) {
    Row row;
    row.id = QStringLiteral("Kit");
    row.path = QStringLiteral("/cards/Kit");
    list.storeRow(row);
  }
  // Runs the ready rows and waits for the end of the run.
  bool run() {
    // The spy exists before the run starts, so an end reported early is still recorded.
    QSignalSpy finished(&runner, &ConversionRunner::finished);
    runner.convertReady();
    // When the state is no longer running after the call, the run has ended or never began.
    // Waiting then would sit out the 20 seconds and return false, as wait() looks for a further
    // signal. A false result therefore means a run that did not end in time.
    return state.running() ? finished.wait(20000) : true;
  }
  // Kit is stored by the constructor, so it stays at position 0 when a test adds rows after it.
  const Row& kit() const { return list.rows()[0]; }

  // The order of these three matters: members are built in the order they are declared, the list
  // takes the state, and the runner takes both. Destruction runs the other way, so the runner goes
  // first.
  RunState state;
  PresetList list;
  ConversionRunner runner;
};

}  // namespace

// Qt Test calls a slot named with the suffix _data before its namesake, then runs the namesake
// once for each row added. QFETCH finds a column by its name, so the variable's name and type must
// match the addColumn call.
class RunnerTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void splitterCutsAtLineFeedsAndKeepsTheTail() {
    LineSplitter lines;
    // "b" has no line feed yet, so it is held back and becomes the start of the next line.
    QCOMPARE(lines.feed("a\nb"), QList<QByteArray>{"a"});
    // The held "b" joins "c\r" to make "bc\r": the carriage return stays, as only the line feed
    // cuts. The two feeds in a row give an empty line, and "d" becomes the new tail.
    QCOMPARE(lines.feed("c\r\n\nd"), (QList<QByteArray>{"bc\r", ""}));
    // An empty read yields no line and must not lose the tail: the "d" comes out with the next
    // feed.
    QCOMPARE(lines.feed(""), QList<QByteArray>{});
    QCOMPARE(lines.feed("\n"), QList<QByteArray>{"d"});
  }

  void splitterDropsALineOverTheLimitWhole() {
    // With a limit of 4 bytes, "12" is held, and "345" makes it 5 bytes, which is over. The rest
    // of that line, "67", is skipped up to its line feed rather than passed on as a line of its
    // own. "next" has exactly 4 bytes and passes.
    LineSplitter lines(4);
    QCOMPARE(lines.feed("ok\n12"), QList<QByteArray>{"ok"});
    QCOMPARE(lines.feed("345"), QList<QByteArray>{});
    QCOMPARE(lines.feed("67\nnext\n"), QList<QByteArray>{"next"});
  }

  void onlyJsonObjectsAreEvents_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("event");
    QTest::newRow("object") << kConverting << true;
    // The splitter leaves a carriage return at the end of a line, so the decoder has to accept
    // one. JSON counts it as white space.
    QTest::newRow("carriage return before the feed") << kConverting + "\r" << true;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("array") << QByteArray("[1,2]") << false;
    QTest::newRow("number") << QByteArray("42") << false;
    QTest::newRow("string") << QByteArray("\"Kit\"") << false;
    QTest::newRow("garbage") << QByteArray("Segmentation fault") << false;
    // The first 30 bytes end inside the key "missing_files", so the object is never closed.
    QTest::newRow("cut object") << kDone.left(30) << false;
  }
  void onlyJsonObjectsAreEvents() {
    QFETCH(QByteArray, line);
    QFETCH(bool, event);
    QCOMPARE(parseEvent(line).has_value(), event);
  }

  // Each case is applied to a row that already has 5 pads, 1 missing sample, tempo 99, an output
  // path and an error. An expected zero, empty text or "-" therefore shows that the event cleared
  // the old value, not merely that it was never set.
  void applyingEventsSetsTheRow_data() {
    QTest::addColumn<QByteArray>("event");
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("pads");
    QTest::addColumn<qint64>("missing");
    QTest::addColumn<qint64>("silent");
    QTest::addColumn<QString>("tempo");
    QTest::addColumn<QString>("out");    // "-" for absent
    QTest::addColumn<QString>("error");  // "-" for absent
    // The column holds an int, so the statuses are converted on both sides of the comparison.
    const auto S = [](Status s) { return int(s); };
    QTest::newRow("converting resets the results")
        << kConverting << S(Status::converting) << qint64(0) << qint64(0) << qint64(0) << ""
        << "-"
        << "-";
    QTest::newRow("result") << kDone << S(Status::done) << qint64(16) << qint64(0) << qint64(0) << "120"
                            << "/o/Kit.als"
                            << "-";
    // Two missing samples turn an ok result into the status missing instead of done. The silent
    // count is the length of "no_sound", here 3. The pads are given as the text "9", which is not
    // taken as a number and reads as 0.
    QTest::newRow("missing samples")
        << QByteArray(R"({"name":"Kit","ok":true,"missing":2,"no_sound":["A1","B2","C3"],"pads":"9"})")
        << S(Status::missing) << qint64(0) << qint64(2) << qint64(3) << ""
        << "-"
        << "-";
    // One entry of the wrong type spoils the whole "no_sound" list: the 4 beside "A1" makes the
    // silent count 0, not 1. Likewise 2.5 is not rounded to a pad count. None of this turns the
    // result into a failure.
    QTest::newRow("wrong types read as absent")
        << QByteArray(R"({"name":"Kit","ok":true,"pads":2.5,"tempo":120,"no_sound":["A1",4],"out":1})")
        << S(Status::done) << qint64(0) << qint64(0) << qint64(0) << ""
        << "-"
        << "-";
    QTest::newRow("failure drops the earlier results")
        << QByteArray(R"({"error":"preset.xml not found","name":"Kit","ok":false})") << S(Status::failed) << qint64(0)
        << qint64(0) << qint64(0) << ""
        << "-"
        << "preset.xml not found";
    // "ok" must be the boolean true; the text "true" does not count. The event brings no error
    // text, so the row fails with none, and the old error is gone all the same.
    QTest::newRow("neither converting nor ok is a failure")
        << QByteArray(R"({"name":"Kit","ok":"true"})") << S(Status::failed) << qint64(0) << qint64(0) << qint64(0) << ""
        << "-"
        << "-";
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
    RunState run;
    PresetList list(run);
    Row before;
    before.id = QStringLiteral("Kit");
    before.path = QStringLiteral("/cards/Kit");
    // The event's name "Kit" is matched with the row's id. This other name must not get in the way
    // of the match.
    before.name = QStringLiteral("Custom");
    before.status = Status::missing;
    before.pads = 5;
    before.missing = 1;
    before.tempo = QStringLiteral("99");
    before.out = QStringLiteral("/old.als");
    before.error = QStringLiteral("old error");
    list.storeRow(before);
    // No list of ids is passed, so the row can be found by name alone.
    applyEvent(list, run, object(event));
    const Row& row = list.rows()[0];
    QCOMPARE(int(row.status), status);
    QCOMPARE(row.pads, pads);
    QCOMPARE(row.missing, missing);
    QCOMPARE(row.silent, silent);
    QCOMPARE(row.tempo, tempo);
    QCOMPARE(row.out.value_or(QStringLiteral("-")), out);
    QCOMPARE(row.error.value_or(QStringLiteral("-")), error);
    // Path and name describe what to convert, not how it went, so no event may change them.
    QCOMPARE(row.path, before.path);
    QCOMPARE(row.name, before.name);
  }

  // Events carry the position of their location among the run's arguments; older converters only the name.
  void eventsFindTheirRowByIndexThenByName_data() {
    QTest::addColumn<QByteArray>("event");
    QTest::addColumn<QString>("converting");  // ids of the rows left converting, joined
    // Position 1 in the run's ids {"C", "B"} is B. The index wins although the name in the same
    // event points to Kit.
    QTest::newRow("index picks the row") << QByteArray(R"({"index":1,"name":"Kit","status":"converting"})") << "B";
    QTest::newRow("no index: the name") << QByteArray(R"({"name":"Kit","status":"converting"})") << "Kit";
    // The run has two ids, so 7 lies outside and the index is ignored rather than the whole event.
    QTest::newRow("index out of range: the name")
        << QByteArray(R"({"index":7,"name":"Kit","status":"converting"})") << "Kit";
    QTest::newRow("negative index: the name")
        << QByteArray(R"({"index":-1,"name":"Kit","status":"converting"})") << "Kit";
    QTest::newRow("index that is no number: the name")
        << QByteArray(R"({"index":"1","name":"Kit","status":"converting"})") << "Kit";
    QTest::newRow("a name no row has is dropped") << QByteArray(R"({"name":"Stranger","status":"converting"})") << "";
  }
  void eventsFindTheirRowByIndexThenByName() {
    QFETCH(QByteArray, event);
    QFETCH(QString, converting);
    RunState run;
    PresetList list(run);
    for (const char* id : {"Kit", "B", "C"}) {
      Row row;
      row.id = QString::fromLatin1(id);
      row.path = QStringLiteral("/cards/") + row.id;
      list.storeRow(row);
    }
    // The last argument holds the row ids in the order of the run's arguments, which is what an
    // event's index counts in. It need not be the order of the list.
    applyEvent(list, run, object(event), {QStringLiteral("C"), QStringLiteral("B")});
    QStringList found;
    for (const Row& row : list.rows())
      if (row.status == Status::converting) found.append(row.id);
    QCOMPARE(found.join(u','), converting);
    // An event for an unknown name must not add a row.
    QCOMPARE(list.rows().size(), 3);
  }

  void resultNotesAreDecodedAndOldLinesHaveNone_data() {
    QTest::addColumn<QByteArray>("notes");  // the value of "notes", or nothing for a line without the key
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("without the key") << QByteArray() << QStringList{};
    QTest::newRow("pad and preset-wide notes")
        // Not a raw string: moc takes the apostrophe in one for a character literal.
        << QByteArray(
               "[{\"pad\":\"A3\",\"text\":\"gain +40 dB is above Live's +36 dB; set to +36 dB\"},"
               "{\"text\":\"reverb settings are not carried over\"}]")
        << QStringList{"A3: gain +40 dB is above Live's +36 dB; set to +36 dB", "reverb settings are not carried over"};
    // The first entry has no text and the second is not an object, so both are left out. The pad 2
    // is not a string, so that note keeps its text but gets no pad in front.
    QTest::newRow("entries without a text are skipped")
        << QByteArray(R"([{"pad":"A1"},"loose",{"text":"kept","extra":1},{"pad":2,"text":"pad not text"}])")
        << QStringList{"kept", "pad not text"};
    QTest::newRow("not an array") << QByteArray(R"("two")") << QStringList{};
  }
  void resultNotesAreDecodedAndOldLinesHaveNone() {
    QFETCH(QByteArray, notes);
    QFETCH(QStringList, lines);
    QByteArray line = R"({"name":"Kit","ok":true,"out":"/o/Kit.als","pads":16)";
    // An empty value stands for a line without the key, as older converters write it.
    if (!notes.isEmpty()) line += R"(,"notes":)" + notes;
    line += "}";
    RunState run;
    PresetList list(run);
    Row row;
    row.id = QStringLiteral("Kit");
    list.storeRow(row);
    applyEvent(list, run, object(line));
    QCOMPARE(list.rows()[0].noteLines(), lines);
    // Notes that are absent or malformed must not cost the row the rest of its result.
    QCOMPARE(list.rows()[0].pads, 16);
  }

  // The converter's failure line, written by its own writer, gives the row its words by kind.
  void failureLinesGiveTheRowWordsByKind() {
    RunState run;
    PresetList list(run);
    Row row;
    row.id = QStringLiteral("Kit");
    list.storeRow(row);
    // The 9 is passed as a value of its own besides standing in the message. The help text checked
    // below names that byte.
    const tessel::Error damaged(tessel::ErrorKind::unreadable_preset,
                                "unreadable preset.xml: Start-end tags mismatch at byte 9", 9);
    const std::string line = tessel::event_line(tessel::failure_event(0, "Kit", damaged));
    // The last byte is cut off because the decoder normally gets its lines from the splitter,
    // without the line feed.
    applyEvent(list, run, object(QByteArray::fromStdString(line).chopped(1)), {QStringLiteral("Kit")});
    QCOMPARE(list.rows()[0].status, Status::failed);
    QCOMPARE(list.rows()[0].error.value_or(QString()),
             QStringLiteral("unreadable preset.xml: Start-end tags mismatch at byte 9"));
    QCOMPARE(list.rows()[0].helpText(),
             QStringLiteral("preset.xml is damaged at byte 9: open it on the Blackbox and save it again."));
    // A result afterwards leaves no trace of the failure.
    applyEvent(list, run, object(kDone));
    // The kind has to go back to other along with the error, otherwise a converted row would still
    // show advice about a damaged preset.
    QCOMPARE(list.rows()[0].errorKind, tessel::ErrorKind::other);
    QCOMPARE(list.rows()[0].helpText(), QString());
  }

  void namelessEventsSetTheNotice() {
    RunState run;
    PresetList list(run);
    // Without a name there is no row to blame, so the error is shown as the notice of the whole
    // run.
    applyEvent(list, run, object(R"({"error":"No Blackbox preset found (drop a folder that contains preset.xml)."})"));
    QCOMPARE(run.notice().value_or(QString()),
             QStringLiteral("No Blackbox preset found (drop a folder that contains preset.xml)."));
    // The next nameless event has no error, and that takes the notice down again.
    applyEvent(list, run, object(R"({"status":"converting"})"));
    QCOMPARE(run.notice(), std::nullopt);
  }

  // The arguments are the app flag, the output folder, then one location for each row to convert,
  // in list order. A name is added after "::" only where the project should not simply take the
  // preset's own name.
  void commandLineHoldsReadyRowsWithTheirNames() {
    StandInConverter fake("arguments");
    Fixture f(fake.path());
    Row named;
    named.id = QStringLiteral("Loops");
    named.path = QStringLiteral("/Volumes/CARD/Presets/Loops");
    named.name = QStringLiteral("Night Drive");
    f.list.storeRow(named);
    // This row is already done and must not appear among the arguments, though it has a path and a
    // name.
    Row converted = named;
    converted.id = QStringLiteral("Old");
    converted.status = Status::done;
    f.list.storeRow(converted);
    Row failed = converted;
    failed.id = QStringLiteral("Broken");
    failed.path = QStringLiteral("/cards/Broken");
    // With the name cleared, the path is passed alone, without "::".
    failed.name.clear();
    failed.status = Status::failed;
    f.list.storeRow(failed);  // tried again
    Row pathless;
    pathless.id = QStringLiteral("Pathless");  // ready, but without a path
    f.list.storeRow(pathless);
    Row namesake;  // would write Kit's project folder on a disk that ignores case: saved as "KIT 2"
    namesake.id = QStringLiteral("KIT");
    namesake.path = QStringLiteral("/cards2/KIT");
    f.list.storeRow(namesake);
    QVERIFY(f.run());
    QFile arguments(fake.folder() + QStringLiteral("/arguments"));
    QVERIFY(arguments.open(QIODevice::ReadOnly));
    // Kit, the first row, keeps its plain path, and the later KIT is the one that gets a number.
    // Old and Pathless are absent.
    QCOMPARE(arguments.readAll(), QByteArray("--app\n/out\n/cards/Kit\n/Volumes/CARD/Presets/Loops::Night Drive\n"
                                             "/cards/Broken\n/cards2/KIT::KIT 2\n"));
  }

  void theConvertersOptionsFollowTheAppModeFlag() {
    StandInConverter fake("arguments");
    Fixture f(fake.path());
    // The options come from a callback, here one that returns a single flag. It must land between
    // "--app" and the output folder, before the first location.
    f.runner.setOptions([] { return QStringList{QStringLiteral("--drum-rack")}; });
    QVERIFY(f.run());
    QFile arguments(fake.folder() + QStringLiteral("/arguments"));
    QVERIFY(arguments.open(QIODevice::ReadOnly));
    QCOMPARE(arguments.readAll(), QByteArray("--app\n--drum-rack\n/out\n/cards/Kit\n"));
  }

  void nothingReadyStartsNothing() {
    Fixture f(QStringLiteral("/no/such/tesselconv"));
    f.list.rename(QStringLiteral("Kit"), QString());
    // Kit is the only row, and a row that is converting is not taken into a run, so nothing is
    // left to convert.
    applyEvent(f.list, f.state, object(R"({"name":"Kit","status":"converting"})"));
    Notices(f.state).converterSaid(QStringLiteral("earlier"));
    f.runner.convertReady();
    // The earlier text must be gone too: asking for a run clears the notice even when no row is
    // ready.
    QCOMPARE(f.state.notice(), std::nullopt);  // a missing converter would have said so
    QVERIFY(!f.state.running());
  }

  // A script has one step on each line. "say" ends its output with a line feed and "write" does
  // not, so "write" can leave a line unfinished. "\\n" in these literals reaches the script as a
  // backslash and an n, which "write" turns into a line feed, while "\n" starts the next step.
  void fakeConverterRuns_data() {
    QTest::addColumn<QByteArray>("steps");
    QTest::addColumn<int>("status");  // of row Kit after the run
    QTest::addColumn<int>("rows");
    const QByteArray converting = "say " + kConverting + "\n";
    const QByteArray done = "say " + kDone + "\n";
    // The pauses make the pieces arrive as separate reads. Only when joined are they the start
    // event for Kit.
    QTest::newRow("one event split across three reads")
        << QByteArray("write {\"name\":\"Ki\nsleep 200\nwrite t\",\"status\":\nsleep 200\nsay \"converting\"}")
        << int(Status::failed) << 1;  // started, and the converter ended without its result
    QTest::newRow("two events in one read")
        << QByteArray("write " + kConverting + "\\n" + kDone + "\\n") << int(Status::done) << 1;
    QTest::newRow("garbage lines between events")
        << converting + "say [1,2]\nsay 42\nsay\nsay not json\n" + done << int(Status::done) << 1;
    // The exit status matters only to rows still without a result. Kit has one, so it stays done
    // and no notice appears.
    QTest::newRow("non-zero exit after every result keeps the results")
        << converting + done + "exit 3" << int(Status::done) << 1;
    // The result never becomes a line, so Kit counts as started without a result and fails.
    QTest::newRow("last line without a line feed is dropped")
        << converting + "write " + kDone << int(Status::failed) << 1;
    // A pipe holds far less than 8 MB. If the runner did not drain standard error, the converter
    // would block on it and never reach its result.
    QTest::newRow("several MB on standard error") << converting + "noise 8000000\n" + done << int(Status::done) << 1;
    // Kit was neither started nor finished by an event, so after a clean exit it is still ready.
    QTest::newRow("events for presets not listed are dropped")
        << QByteArray("say {\"name\":\"Other\",\"ok\":true}") << int(Status::ready) << 1;
  }
  void fakeConverterRuns() {
    QFETCH(QByteArray, steps);
    QFETCH(int, status);
    QFETCH(int, rows);
    StandInConverter fake(steps);
    Fixture f(fake.path());
    // The spy is set up before the run so that it also counts the switch to running.
    QSignalSpy running(&f.state, &RunState::runningChanged);
    QVERIFY(f.run());
    QCOMPARE(int(f.kit().status), status);
    QCOMPARE(f.list.rows().size(), rows);
    QCOMPARE(running.size(), 2);  // on, then off once the output is drained
    QVERIFY(!f.state.running());
    QCOMPARE(f.state.notice(), std::nullopt);
  }

  // Rows Kit and Next go to the converter, which reports Kit's start and then stops as the case says.
  void aStoppedConverterFailsTheUnfinishedRows_data() {
    QTest::addColumn<QByteArray>("stop");
    QTest::addColumn<QString>("kit");   // status label and help text of Kit afterwards
    QTest::addColumn<QString>("next");  // the same for Next
    const QString crashed = QStringLiteral("Failed: ") + kStandInCrash;
#ifndef Q_OS_WIN
    // Windows has no signals to report, so this case is left out there.
    QTest::newRow("killed") << QByteArray("kill") << "Failed: The converter stopped unexpectedly (signal 9)."
                            << "Failed: The converter stopped unexpectedly (signal 9).";
#endif
    // A converter that ends abnormally fails Next as well, although its start was never reported.
    // Only a clean exit leaves such a row ready.
    QTest::newRow("crash") << QByteArray("crash") << crashed << crashed;
    QTest::newRow("non-zero exit") << QByteArray("exit 3")
                                   << "Failed: The converter stopped unexpectedly (exit status 3)."
                                   << "Failed: The converter stopped unexpectedly (exit status 3).";
    // A clean exit that leaves Kit without a result: Kit fails, Next was never started and stays ready.
    QTest::newRow("clean exit without a result")
        << QByteArray("exit 0") << "Failed: The converter ended without a result for this preset."
        << "Ready: ";
  }
  void aStoppedConverterFailsTheUnfinishedRows() {
    QFETCH(QByteArray, stop);
    QFETCH(QString, kit);
    QFETCH(QString, next);
    StandInConverter fake("say " + kConverting + "\n" + stop);
    Fixture f(fake.path());
    Row row;
    row.id = QStringLiteral("Next");
    row.path = QStringLiteral("/cards/Next");
    f.list.storeRow(row);
    // The same variable is changed and stored again under another id, which adds a third row.
    // Being done, it is not sent to the converter.
    row.id = QStringLiteral("Earlier");
    row.status = Status::done;
    row.out = QStringLiteral("/o/Earlier.als");
    f.list.storeRow(row);
    QVERIFY(f.run());
    const auto state = [&](int index) {
      const Row& r = f.list.rows()[index];
      return statusLabel(r.status) + QStringLiteral(": ") + r.error.value_or(QString());
    };
    QCOMPARE(state(0), kit);
    QCOMPARE(state(1), next);
    QCOMPARE(state(2), QStringLiteral("Converted: "));  // not part of the run
    QVERIFY(!f.state.running());
    // The counts go back to zero with the end of the run, even when the converter stopped early.
    QCOMPARE(f.state.progress(), (std::pair{0, 0}));
  }

  void failedAndMissingRowsAreConvertedAgainAndProgressCounts() {
    // Reports three starts, a tenth of a second apart, and no results.
    QByteArray steps;
    for (const char* id : {"Kit", "Next", "Gone"})
      steps += "say {\"name\":\"" + QByteArray(id) + "\",\"status\":\"converting\"}\nsleep 100\n";
    StandInConverter fake(steps);
    Fixture f(fake.path());
    // Kit is brought into the failed state by an event, as an earlier run would have left it.
    applyEvent(f.list, f.state, object(R"({"name":"Kit","ok":false,"error":"earlier failure"})"));
    Row next;
    next.id = QStringLiteral("Next");
    next.path = QStringLiteral("/cards/Next");
    f.list.storeRow(next);
    Row gone = next;  // converted with missing samples, which the user has since put back
    gone.id = QStringLiteral("Gone");
    gone.path = QStringLiteral("/cards/Gone");
    gone.status = Status::missing;
    gone.missing = 2;
    f.list.storeRow(gone);
    // One failed, one ready and one missing row: all three states can be converted.
    QCOMPARE(f.list.convertibleCount(), 3);
    QList<std::pair<int, int>> seen;
    // Connected before the run, so the opening 0 of 3 is caught as well.
    connect(&f.state, &RunState::progressChanged, [&] { seen.append(f.state.progress()); });
    QVERIFY(f.run());
    // The whole sequence is compared, so a skipped step or a signal repeated without a change
    // would fail here. The last pair is the reset after the run, not progress.
    QCOMPARE(seen, (QList<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}, {0, 0}}));
    // Both started and got no result: failed again, with the clean-exit text instead of the old error.
    QCOMPARE(f.kit().error.value_or(QString()),
             QStringLiteral("The converter ended without a result for this preset."));
  }

  // Kit is being converted when Stop comes; Next was never reached; Retry failed in an earlier run
  // and was queued again. The fake converter either cleans up on SIGTERM or ignores it.
  void stopEndsTheRunAndLeavesRowsNotReachedAsTheyWere_data() {
    QTest::addColumn<QByteArray>("onStop");
    QTest::addColumn<int>("grace");
    QTest::addColumn<bool>("killed");
    // The grace of 20 seconds is longer than the 10 seconds the test allows for stopping. Passing
    // therefore means that the converter ended by itself and was not killed.
    QTest::newRow("converter ends on SIGTERM, removing its temporary")
        << QByteArray("on-stop .tessel-copy-1") << 20000 << false;
    // After 300 ms the runner kills the converter, which then has no chance to tidy up: its
    // temporary file stays.
    QTest::newRow("converter ignoring SIGTERM is killed after the grace period")
        << QByteArray("ignore-stop") << 300 << true;
  }
  void stopEndsTheRunAndLeavesRowsNotReachedAsTheyWere() {
    QFETCH(QByteArray, onStop);
    QFETCH(int, grace);
    QFETCH(bool, killed);
    if (underWine() && !killed) QSKIP("Wine delivers no Ctrl+Break to a program started without a console window");
    // The reaction to a stop is set first, before Kit's start is reported, so it is in place when
    // the test calls stop(). The long sleep keeps the converter alive until then.
    StandInConverter fake(onStop + "\nsay " + kConverting + "\ntouch .tessel-copy-1\nsleep 30000");
    Fixture f(fake.path());
    f.runner.setStopGrace(grace);
    Row next;
    next.id = QStringLiteral("Next");
    next.path = QStringLiteral("/cards/Next");
    f.list.storeRow(next);
    Row retry = next;
    retry.id = QStringLiteral("Retry");
    retry.status = Status::failed;
    retry.error = QStringLiteral("earlier failure");
    f.list.storeRow(retry);
    QSignalSpy finished(&f.runner, &ConversionRunner::finished);
    // The run is started directly instead of through run(), which would wait for its end and leave
    // no moment to stop it.
    f.runner.convertReady();
    QTRY_COMPARE(f.kit().status, Status::converting);
    // The stop must wait for this file. Otherwise it could come before the file is made, and its
    // absence at the end would prove nothing.
    QTRY_VERIFY(QFileInfo::exists(fake.folder() + QStringLiteral("/.tessel-copy-1")));
    QElapsedTimer clock;
    clock.start();
    f.runner.stop();
    QVERIFY(finished.wait(15000));
    QVERIFY(clock.elapsed() < 10000);
    const auto state = [&](int index) {
      const Row& r = f.list.rows()[index];
      return r.statusText() + QStringLiteral(": ") + r.error.value_or(QString());
    };
    // Kit had been started, so it is marked as stopped with the runner's own text, not as a crash.
    QCOMPARE(state(0), QStringLiteral("Stopped: ") + ConversionRunner::kStopped);
    QCOMPARE(state(1), QStringLiteral("Ready: "));
    // Retry was part of this run but not reached, so it keeps its old status and error instead of
    // turning ready or stopped.
    QCOMPARE(state(2), QStringLiteral("Failed: earlier failure"));
    QVERIFY(!f.state.running());
    // The file is left behind exactly when the converter was killed.
    QCOMPARE(QFileInfo::exists(fake.folder() + QStringLiteral("/.tessel-copy-1")), killed);
  }

  void converterThatCannotRunLeavesANotice_data() {
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("notice");
    QTest::newRow("missing") << false << "The converter is missing from the app.";
    // Only the beginning is compared, as the reason that follows comes from the system and differs
    // between platforms.
    QTest::newRow("not executable") << true << "Could not start the converter: ";
  }
  void converterThatCannotRunLeavesANotice() {
    QFETCH(bool, present);
    QFETCH(QString, notice);
    StandInConverter fake("say never", /*executable=*/false);
    // Either the script without permission to run, or a path in the same folder where there is
    // nothing.
    Fixture f(present ? fake.path() : fake.folder() + QStringLiteral("/absent"));
    QVERIFY(f.run());
    QVERIFY(!f.state.running());
    QVERIFY2(f.state.notice().value_or(QString()).startsWith(notice), qPrintable(*f.state.notice()));
    // The converter never ran, so the row is not failed and can be converted once the converter
    // works.
    QCOMPARE(f.kit().status, Status::ready);
  }

  // The stand-in fails on steps it cannot play, so a case with a misspelt step cannot pass.
  void standInRefusesWhatItCannotPlay_data() {
    QTest::addColumn<QByteArray>("steps");
    QTest::addColumn<bool>("withSteps");
    QTest::addColumn<QString>("why");
    QTest::newRow("unknown step") << QByteArray("say a\nsing b") << true << "unknown step \"sing\"";
    QTest::newRow("no steps file") << QByteArray("say a") << false << "no steps file";
  }
  void standInRefusesWhatItCannotPlay() {
    QFETCH(QByteArray, steps);
    QFETCH(bool, withSteps);
    QFETCH(QString, why);
    StandInConverter fake(steps);
    if (!withSteps) QVERIFY(QFile::remove(fake.folder() + QStringLiteral("/steps")));
    QProcess process;
    process.start(fake.path(), {});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // It must end by itself with 70, which sets a broken script apart from the crashes and exit
    // codes that the cases above ask for.
    QCOMPARE(process.exitCode(), 70);
    QVERIFY2(QString::fromUtf8(process.readAllStandardError()).contains(why), qPrintable(why));
  }

  void defaultConverterSitsBesideTheApp() {
    // Only the folder is compared, not the file's name.
    QCOMPARE(QFileInfo(ConversionRunner::defaultConverterPath()).absolutePath(),
             QCoreApplication::applicationDirPath());
  }
};

// The tests need no window, but QProcess and the waiting for signals need an event loop, and
// applicationDirPath() needs an application object. This main provides both without a display.
QTEST_GUILESS_MAIN(RunnerTest)
#include "app_runner_test.moc"
