// The question before a run whose projects came from other presets, with the real converter: which
// presets it lists, and what Replace, Keep Both and Cancel make of the run; a project converted
// from the same preset is updated without a question.
#include <QDirIterator>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "live/live_apps.h"
#include "model/existing_projects.h"
#include "ui/main_window.h"
#include "ui/replace_question.h"
#include "window_fixture.h"

using namespace tessel::app;

namespace {

// Copies the example preset to `folder`.
void copyExample(const QString& folder) {
  const QDir example(QStringLiteral(EXAMPLE_PRESET_DIR));
  QDirIterator files(example.path(), QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString from = files.next();
    const QString to = folder + u'/' + example.relativeFilePath(from);
    QDir().mkpath(QFileInfo(to).path());
    QFile::copy(from, to);
  }
}

QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Cards holding presets, an output folder, and a window over a list converting into it with the
// real converter.
struct Desk : WindowFixture {
  Desk() : WindowFixture(QStringLiteral(TESSELCONV_PATH)) {
    output.store(out());
    window.setOutputChooser([] { return true; });
  }

  QString out() const { return scratch.filePath(QStringLiteral("out")); }
  QString project(const QString& name) const { return out() + u'/' + name + QStringLiteral(" Project"); }
  // Returns the preset `name` on the card `card`, made from the example the first time.
  QString preset(const QString& card, const QString& name) const {
    const QString folder = scratch.filePath(card + QStringLiteral("/Presets/") + name);
    if (!QFileInfo::exists(folder)) copyExample(folder);
    return folder;
  }
  // Converts `argument` (a preset, or a preset with "::" and a project name) into the output
  // folder outside the window, as an earlier run did.
  void convertedBefore(const QString& argument) const {
    QProcess converter;
    converter.setStandardOutputFile(QProcess::nullDevice());
    converter.start(QStringLiteral(TESSELCONV_PATH), {QStringLiteral("--app"), out(), argument});
    QVERIFY(converter.waitForFinished(60000));
    QCOMPARE(converter.exitCode(), 0);
  }
  // Clicks Convert; returns the question when one was asked.
  ReplaceQuestion* convert() {
    // Just after a run the window ignores what may be a key meant for it; a user's next run comes later.
    if (!QTest::qWaitFor([this] { return !run.justEnded(); }, RunState::kSettleTime * 2)) return nullptr;
    window.convertAsking();
    // An earlier question, closed, waits to be deleted.
    for (ReplaceQuestion* question : window.findChildren<ReplaceQuestion*>())
      if (question->isVisible()) return question;
    return nullptr;
  }
  bool runs() const { return run.running(); }
  void waitForTheRun() {
    if (run.running()) QVERIFY(finished.wait(60000));
  }
  const Row& row(const QString& id) const { return list.rows()[list.indexOf(id)]; }

  QSignalSpy finished{&runner, &ConversionRunner::finished};
};

QStringList listed(const ReplaceQuestion& question, int column) {
  QStringList texts;
  for (int i = 0; i < question.list()->topLevelItemCount(); ++i)
    texts.append(question.list()->topLevelItem(i)->text(column));
  return texts;
}

}  // namespace

class ReplaceQuestionTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Listed: a project from another card's preset of the same name, and one whose set no record
  // vouches for. Not listed: a project from the same preset, and a preset without a project.
  // Cancel (Escape) converts nothing and changes nothing.
  void listsProjectsFromElsewhereAndCancelLeavesThem() {
    Desk desk;
    desk.convertedBefore(desk.preset(QStringLiteral("A"), QStringLiteral("Kit")));
    desk.convertedBefore(desk.preset(QStringLiteral("B"), QStringLiteral("Loop")));
    QDir().mkpath(desk.project(QStringLiteral("Hat")));
    QFile hat(desk.project(QStringLiteral("Hat")) + QStringLiteral("/Hat.als"));
    QVERIFY(hat.open(QIODevice::WriteOnly));
    hat.write("the user's own set");
    hat.close();
    const QByteArray kitSet = contents(desk.project(QStringLiteral("Kit")) + QStringLiteral("/Kit.als"));
    addPresets(desk.list, {desk.preset(QStringLiteral("B"), QStringLiteral("Hat")),
                           desk.preset(QStringLiteral("B"), QStringLiteral("Kit")),
                           desk.preset(QStringLiteral("B"), QStringLiteral("Loop")),
                           desk.preset(QStringLiteral("B"), QStringLiteral("New"))});

    ReplaceQuestion* question = desk.convert();
    QVERIFY(question);
    QVERIFY(!desk.runs());
    QCOMPARE(listed(*question, 0), (QStringList{"Hat Project", "Kit Project"}));
    QCOMPARE(listed(*question, 1),
             (QStringList{"no record of its preset",
                          QDir::toNativeSeparators(QDir(desk.preset("A", "Kit")).canonicalPath())}));
    QVERIFY(listed(*question, 2).at(0).isEmpty());
    QVERIFY(!listed(*question, 2).at(1).isEmpty());  // when it was converted
    QCOMPARE(question->findChild<QLabel*>(QStringLiteral("replaceMessage"))->text(),
             QStringLiteral("The output folder already holds 2 projects of these names, converted from other "
                            "presets."));
    // Every control is named for screen readers, and Keep Both is the default.
    QCOMPARE(question->list()->accessibleName(), QStringLiteral("Projects converted from other presets"));
    for (const char* name : {"replaceButton", "keepBothButton", "cancelButton"})
      QVERIFY2(!question->findChild<QPushButton*>(QLatin1String(name))->accessibleName().isEmpty(), name);
    QVERIFY(question->findChild<QPushButton*>(QStringLiteral("keepBothButton"))->isDefault());

    QSignalSpy closed(question, &QDialog::finished);
    QTest::keyClick(question, Qt::Key_Escape);
    QCOMPARE(closed.size(), 1);
    QVERIFY(!desk.runs());
    for (const Row& row : desk.list.rows()) QCOMPARE(row.status, Status::ready);
    QCOMPARE(contents(desk.project(QStringLiteral("Kit")) + QStringLiteral("/Kit.als")), kitSet);
    QCOMPARE(contents(hat.fileName()), QByteArray("the user's own set"));
    QVERIFY(!QFileInfo::exists(desk.project(QStringLiteral("New"))));
  }

  // Replace converts into the existing project, and the row's notes say which project it replaced.
  void replaceConvertsIntoTheExistingProject() {
    Desk desk;
    const QString first = desk.preset(QStringLiteral("A"), QStringLiteral("Kit"));
    desk.convertedBefore(first);
    addPresets(desk.list, {desk.preset(QStringLiteral("B"), QStringLiteral("Kit"))});
    ReplaceQuestion* question = desk.convert();
    QVERIFY(question);
    question->findChild<QPushButton*>(QStringLiteral("replaceButton"))->click();
    QVERIFY(desk.runs());
    desk.waitForTheRun();
    const Row& kit = desk.row(QStringLiteral("Kit"));
    QCOMPARE(kit.status, Status::done);
    QCOMPARE(QDir::fromNativeSeparators(kit.out.value_or(QString())), desk.project("Kit") + QStringLiteral("/Kit.als"));
    QVERIFY(kit.noteLines().join(u'\n').contains(QStringLiteral("replaces the project converted from ") +
                                                 QDir::toNativeSeparators(QDir(first).canonicalPath())));
    QVERIFY(!QFileInfo::exists(desk.project(QStringLiteral("Kit 2"))));
  }

  // Keep Both (Return) converts into the first free name and leaves the existing project as it
  // was; converting the same preset again later updates that project, not a third one.
  void keepBothConvertsUnderTheFirstFreeName() {
    Desk desk;
    desk.convertedBefore(desk.preset(QStringLiteral("A"), QStringLiteral("Kit")));
    const QByteArray kitSet = contents(desk.project(QStringLiteral("Kit")) + QStringLiteral("/Kit.als"));
    const QString second = desk.preset(QStringLiteral("B"), QStringLiteral("Kit"));
    for (int round = 0; round < 2; ++round) {
      desk.list.clear();
      addPresets(desk.list, {second});
      ReplaceQuestion* question = desk.convert();
      QVERIFY(question);
      QTest::keyClick(question, Qt::Key_Return);
      QVERIFY(desk.runs());
      desk.waitForTheRun();
      const Row& kit = desk.row(QStringLiteral("Kit"));
      QCOMPARE(kit.status, Status::done);
      QCOMPARE(QDir::fromNativeSeparators(kit.out.value_or(QString())),
               desk.project(QStringLiteral("Kit 2")) + QStringLiteral("/Kit 2.als"));
      QCOMPARE(contents(desk.project(QStringLiteral("Kit")) + QStringLiteral("/Kit.als")), kitSet);
      QVERIFY(!QFileInfo::exists(desk.project(QStringLiteral("Kit 3"))));
    }
  }

  // A name a project from elsewhere holds is not free: the next one is taken.
  void keepBothPassesOverNamesInUse() {
    Desk desk;
    desk.convertedBefore(desk.preset(QStringLiteral("A"), QStringLiteral("Kit")));
    desk.convertedBefore(desk.preset(QStringLiteral("C"), QStringLiteral("Kit")) + QStringLiteral("::Kit 2"));
    addPresets(desk.list, {desk.preset(QStringLiteral("B"), QStringLiteral("Kit"))});
    ReplaceQuestion* question = desk.convert();
    QVERIFY(question);
    question->findChild<QPushButton*>(QStringLiteral("keepBothButton"))->click();
    desk.waitForTheRun();
    QCOMPARE(QDir::fromNativeSeparators(desk.row(QStringLiteral("Kit")).out.value_or(QString())),
             desk.project(QStringLiteral("Kit 3")) + QStringLiteral("/Kit 3.als"));
  }

  // Converting the same card again is one click: no question, the project is updated.
  void theSamePresetAgainAsksNothing() {
    Desk desk;
    const QString kit = desk.preset(QStringLiteral("A"), QStringLiteral("Kit"));
    desk.convertedBefore(kit);
    addPresets(desk.list, {kit});
    QVERIFY(!desk.convert());
    QVERIFY(desk.runs());
    desk.waitForTheRun();
    QCOMPARE(desk.row(QStringLiteral("Kit")).status, Status::done);
    QVERIFY(desk.row(QStringLiteral("Kit")).noteLines().filter(QStringLiteral("replaces")).isEmpty());
  }

  // The answer applied to the run's arguments: Keep Both gives the listed presets their free
  // names (in place of a project name they had); the others and Replace keep theirs.
  void argumentsFollowTheAnswer() {
    const QStringList arguments{"/c/Presets/Kit", "/c/Presets/Pad::Mine", "/c/Presets/Hat"};
    const QStringList ids{"Kit", "Pad", "Hat"};
    const QList<ExistingProject> existing{{"Kit", "/o/Kit Project", "", "", std::nullopt, "Kit 2"},
                                          {"Pad", "/o/Mine Project", "", "", std::nullopt, "Mine 3"}};
    QCOMPARE(argumentsAfter(ExistingChoice::replace, arguments, ids, existing), arguments);
    QCOMPARE(argumentsAfter(ExistingChoice::keepBoth, arguments, ids, existing),
             (QStringList{"/c/Presets/Kit::Kit 2", "/c/Presets/Pad::Mine 3", "/c/Presets/Hat"}));
    QCOMPARE(argumentsAfter(ExistingChoice::cancel, arguments, ids, existing), QStringList());
  }
};

QTEST_MAIN(ReplaceQuestionTest)
#include "app_replace_question_test.moc"
