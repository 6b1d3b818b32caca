// The app's runner driving the real tesselconv: the example preset, stopping it on a large sample,
// the app listing the same preset folders the converter finds in one tree, and naming their
// projects as the converter does.
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "model/add_presets.h"
#include "model/preset_list.h"
#include "model/run_state.h"
#include "preset_tree.h"
#include "runner/conversion_runner.h"
#include "under_wine.h"

using namespace tessel::app;

namespace {

// Copies the example preset into `folder`.
void copyExample(const QString& folder) {
  // Subdirectories are walked too, so samples in nested folders keep their place relative to the
  // preset.
  QDirIterator files(QStringLiteral(EXAMPLE_PRESET_DIR), QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString from = files.next();
    const QString to = folder + u'/' + QDir(QStringLiteral(EXAMPLE_PRESET_DIR)).relativeFilePath(from);
    // QFile::copy does not create missing folders, so the target's parent has to exist first.
    QDir().mkpath(QFileInfo(to).path());
    QFile::copy(from, to);
  }
}

// Copies the example preset into `folder`, its kick made a WAV of `megabytes` of silence.
void copyExampleWithLargeKick(const QString& folder, qint64 megabytes) {
  copyExample(folder);
  // Truncate drops the audio copied a moment ago; the file keeps its name, so the preset still
  // refers to it.
  QFile kick(folder + QStringLiteral("/Kick.wav"));
  QVERIFY(kick.open(QIODevice::WriteOnly | QIODevice::Truncate));
  // One megabyte is 1 << 20 bytes, so 1024 gives 1073741824. The size and the 36 added to it below
  // must fit in 32 bits, which keeps `megabytes` under 4096.
  const quint32 data = quint32(megabytes << 20);
  // Both helpers copy the integer's bytes as they lie in memory, which is the order WAV needs on a
  // little-endian host.
  const auto le32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
  const auto le16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
  // A 44-byte header for 16-bit mono PCM at 44100 Hz: 88200 bytes a second is 44100 frames of 2
  // bytes. The RIFF size leaves out its own first 8 bytes, hence 36 + data rather than 44 + data.
  kick.write("RIFF" + le32(36 + data) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(44100) + le32(88200) +
             le16(2) + le16(16) + "data" + le32(data));
  // Growing the file fills it with zeros, which are silence in 16-bit PCM, so no large buffer is
  // needed.
  QVERIFY(kick.resize(44 + data));
}

// Returns the names of the converter's temporary files anywhere under `folder`.
QStringList temporariesUnder(const QString& folder) {
  QStringList found;
  // The names looked for start with a dot, which hides them on Unix; without QDir::Hidden the
  // search would come back empty there.
  QDirIterator all(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (all.hasNext())
    if (const QString name = QFileInfo(all.next()).fileName(); name.startsWith(QStringLiteral(".tessel-copy-")))
      found.append(name);
  return found;
}

// Returns the folder names of the rows a fresh list holds once `location` is added to it.
QStringList appLists(const QString& location) {
  RunState run;
  PresetList list(run);
  addPresets(list, {location});
  QStringList names;
  for (const Row& row : list.rows()) names.append(row.folderName());
  return names;
}

// Returns the folder names the converter reports starting on, given `location` alone.
QStringList converterFinds(const QString& location, const QString& out) {
  QProcess converter;
  converter.start(QStringLiteral(TESSELCONV_PATH), {QStringLiteral("--app"), out, location});
  // A timeout or a failed start gives a name no preset folder has, so the comparison fails with a
  // readable message instead of matching an empty app list.
  if (!converter.waitForFinished(60000)) return {QStringLiteral("(did not finish)")};
  QStringList names;
  // Output is one JSON object per line. The empty piece after the last newline parses to an empty
  // object, has no status and is passed over.
  for (const QByteArray& line : converter.readAllStandardOutput().split('\n')) {
    const QJsonObject event = QJsonDocument::fromJson(line).object();
    if (event.value(u"status") == QStringLiteral("converting")) names.append(event.value(u"name").toString());
  }
  return names;
}

}  // namespace

// Each test builds its own list, run state and folders, and the class has no fields, so the tests
// can run alone or in any order.
class RealConverterTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void convertsTheExamplePreset() {
    QTemporaryDir out;
    RunState run;
    PresetList list(run);
    addPresets(list, {QStringLiteral(EXAMPLE_PRESET_DIR)});
    QCOMPARE(list.rows().size(), 1);
    // Renaming changes the project name only: the row is still found under its folder name, "Demo
    // Kit", after the run.
    list.rename(list.rows()[0].id, QStringLiteral("Renamed Kit"));
    ConversionRunner runner(list, run, QStringLiteral(TESSELCONV_PATH), [&] { return out.path(); });
    QSignalSpy finished(&runner, &ConversionRunner::finished);
    runner.convertReady();
    // wait() runs the event loop and counts only signals that arrive during it, so the runner has
    // to report its end from the loop and not from within convertReady().
    QVERIFY(finished.wait(60000));

    const Row& row = list.rows()[0];
    QCOMPARE(row.id, QStringLiteral("Demo Kit"));
    QVERIFY2(row.status == Status::done || row.status == Status::missing, qPrintable(row.error.value_or(QString())));
    QVERIFY(row.pads > 0);
    QVERIFY(row.out.has_value());
    QVERIFY(row.out->endsWith(QStringLiteral("/Renamed Kit Project/Renamed Kit.als")));
    // Canonical paths are compared because the temporary folder may itself be reached through a
    // link, which would make equal files differ as text.
    QCOMPARE(QFileInfo(*row.out).canonicalFilePath(),
             QFileInfo(out.path() + QStringLiteral("/Renamed Kit Project/Renamed Kit.als")).canonicalFilePath());
    QCOMPARE(run.notice(), std::nullopt);
  }

  // One tree with every shape discovery meets, given to both programs one location at a time.
  void theAppListsWhatTheConverterConverts() {
    PresetTree tree;
    // B is created before A, and the lists are compared in order, so both programs must also agree
    // on how presets are sorted.
    tree.preset(QStringLiteral("Card/Presets/B"));
    tree.preset(QStringLiteral("Card/Presets/A"));
    tree.folder(QStringLiteral("Card/Presets/Folder named preset/preset.xml"));
    tree.file(QStringLiteral("Card/Presets/Plain file"), "x");
    tree.preset(QStringLiteral("Mixed/Direct"));
    tree.preset(QStringLiteral("Mixed/Presets/Below"));
    tree.preset(QStringLiteral("Itself/Inner"));
    tree.file(QStringLiteral("Itself/preset.xml"), "<document/>");
    tree.folder(QStringLiteral("Linked"));
    QVERIFY(QFile::link(tree.file(QStringLiteral("elsewhere.xml"), "<document/>"),
                        tree.root() + QStringLiteral("/Linked/preset.xml")));
    tree.folder(QStringLiteral("Dangling"));
    // The target is never created, so this preset.xml exists as a link but leads to no file.
    QVERIFY(
        QFile::link(tree.root() + QStringLiteral("/gone.xml"), tree.root() + QStringLiteral("/Dangling/preset.xml")));
    tree.folder(QStringLiteral("Too deep/One/Two"));
    tree.preset(QStringLiteral("Too deep/One/Two/Kit"));
    QTemporaryDir out;
    const QStringList locations{"Card",
                                "Card/Presets",
                                "Mixed",
                                "Itself",
                                "Linked",
                                "Dangling",
                                "Too deep",
                                "Card/Presets/Folder named preset",
                                "Card/Presets/Plain file",
                                "Nowhere"};
    for (const QString& location : locations) {
      const QString path = tree.root() + u'/' + location;
      const QStringList listed = appLists(path), found = converterFinds(path, out.path());
      // Only agreement is checked: two empty lists pass, as for a location where neither program
      // finds a preset.
      QVERIFY2(listed == found, qPrintable(location + QStringLiteral(": the app lists ") + listed.join(u", ") +
                                           QStringLiteral("; the converter finds ") + found.join(u", ")));
    }
  }

  // The project name the list shows for a row is the folder and set the converter writes: the
  // user's name trimmed and made one safe folder name on every system, or the folder's name.
  void theAppNamesProjectsAsTheConverterDoes() {
    QTemporaryDir scratch;
    for (const char* name : {"Alpha", "Beta", "Gamma", "Delta"})
      copyExample(scratch.filePath(QStringLiteral("Card/Presets/") + QString::fromLatin1(name)));
    RunState run;
    PresetList list(run);
    addPresets(list, {scratch.filePath(QStringLiteral("Card"))});
    // Rows are renamed by folder name. Delta is left alone to cover the fallback to the folder's
    // name.
    QVERIFY(list.rename(QStringLiteral("Alpha"), QStringLiteral("Kit: Live?")));
    QVERIFY(list.rename(QStringLiteral("Beta"), QStringLiteral("Night Drive\n")));
    QVERIFY(list.rename(QStringLiteral("Gamma"), QStringLiteral("aux.mix")));
    QStringList names;
    for (const Row& row : list.rows()) names.append(row.effectiveProjectName());
    // Rows stay in folder order, so Delta comes before the renamed Gamma. The colon and question
    // mark become dashes, the trailing newline is trimmed, and "aux" gets a dash because Windows
    // reserves that name even with an extension.
    QCOMPARE(names, (QStringList{"Kit- Live-", "Night Drive", "Delta", "aux-.mix"}));

    const QString out = scratch.filePath(QStringLiteral("out"));
    ConversionRunner runner(list, run, QStringLiteral(TESSELCONV_PATH), [&] { return out; });
    QSignalSpy finished(&runner, &ConversionRunner::finished);
    runner.convertReady();
    QVERIFY(finished.wait(60000));
    for (const Row& row : list.rows()) {
      // Ends the test with the row's error if there is no output path, since the next lines
      // dereference it.
      QVERIFY2(row.out, qPrintable(row.error.value_or(QString())));
      const QString project = row.effectiveProjectName();
      QCOMPARE(QFileInfo(*row.out).fileName(), project + QStringLiteral(".als"));
      QCOMPARE(QFileInfo(QFileInfo(*row.out).path()).fileName(), project + QStringLiteral(" Project"));
    }
  }

  void stopLeavesNoTemporaryBehind() {
    if (underWine()) QSKIP("Wine delivers no Ctrl+Break to the converter, so Stop can only end it");
    QTemporaryDir scratch;
    const QString preset = scratch.filePath(QStringLiteral("Large Kit"));
    // A gigabyte of audio keeps the copy going long enough for the polling below to catch its
    // temporary file.
    copyExampleWithLargeKick(preset, 1024);
    const QString out = scratch.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    RunState run;
    PresetList list(run);
    addPresets(list, {preset});
    ConversionRunner runner(list, run, QStringLiteral(TESSELCONV_PATH), [&] { return out; });
    QSignalSpy finished(&runner, &ConversionRunner::finished);
    runner.convertReady();
    QTRY_COMPARE(list.rows()[0].status, Status::converting);
    // Stopping only once a temporary file exists gives the last check its meaning; stopped
    // earlier, the folder could be empty without any cleanup.
    QTRY_VERIFY_WITH_TIMEOUT(!temporariesUnder(out).isEmpty(), 20000);  // copying the large kick
    runner.stop();
    QVERIFY(finished.wait(20000));
    QCOMPARE(list.rows()[0].status, Status::failed);
    QCOMPARE(list.rows()[0].error.value_or(QString()), ConversionRunner::kStopped);
    // Checked only after finished, because the converter may still be removing files between
    // stop() and that signal.
    QCOMPARE(temporariesUnder(out), QStringList{});
  }
};

// No window is needed, but the runner's process and signals need an event loop, which the core
// application made here provides.
QTEST_GUILESS_MAIN(RealConverterTest)
#include "app_real_converter_test.moc"
