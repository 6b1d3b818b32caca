// The conversion list: finding presets, adding, removing, renaming, counting, sorting, the
// model's contract and roles, and the output folder setting.
#include <QAbstractItemModelTester>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "model/add_presets.h"
#include "model/notices.h"
#include "model/output_folder.h"
#include "model/preset_list.h"
#include "model/row_sort.h"
#include "model/run_state.h"
#include "model/summary.h"
#include "model/table_columns.h"
#include "model/text_compare.h"
#include "preset_tree.h"
#include "runner/conversion_runner.h"
#include "support/disk_name_cases.h"

using namespace tessel::app;

namespace {

// Gives the rows' ids in list order, so one comparison checks membership and order together.
QStringList ids(const PresetList& list) {
  QStringList result;
  for (const Row& row : list.rows()) result.append(row.id);
  return result;
}

// fileName() is empty for a path that ends in a slash, so comparing through this helper also
// demands that findPresets returns its paths without one.
QStringList names(const QStringList& paths) {
  QStringList result;
  for (const QString& path : paths) result.append(QFileInfo(path).fileName());
  return result;
}

// A string_view need not end in a zero byte, so the size is passed along.
QString utf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// The summary test turns this into Status::failed with the stopped flag before it makes a row. The
// number must not be that of a real Status.
constexpr int kStoppedRow = -1;  // a failed row the user stopped, among a case's statuses

// The folder name equals the id, so title() gives the id as long as the row has no name. The path
// is made up, which suits tests that do not read the disk.
Row rowWith(const QString& id, Status status, qint64 pads = 0, const QString& tempo = {}) {
  Row row;
  row.id = id;
  row.path = QStringLiteral("/cards/") + id;
  row.status = status;
  row.pads = pads;
  row.tempo = tempo;
  return row;
}

// Fills each result field that the rename test expects to be cleared, so a field left behind shows
// up there.
Row convertedRow(const QString& id) {
  Row row = rowWith(id, Status::missing, 16, QStringLiteral("120"));
  row.scenes = 4;
  row.missing = 2;
  row.silent = 1;
  row.out = QStringLiteral("/out/x.als");
  row.error = QStringLiteral("old");
  return row;
}

}  // namespace

// Most tests make a RunState and a PresetList built on it. The RunState is declared first and so
// is destroyed last, after the list that was given it. Notices about the list are read from the
// RunState.
class ModelTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // A tempo is read if the text as a whole is a number; fractions count. Otherwise bpm() gives 0,
  // which stands for "no tempo".
  void bpmReadsOnlyAWholeNumber_data() {
    QTest::addColumn<QString>("tempo");
    QTest::addColumn<double>("bpm");
    QTest::newRow("integer") << "120" << 120.0;
    QTest::newRow("fraction") << "98.5" << 98.5;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("leading blank") << " 120" << 0.0;
    QTest::newRow("leading tab") << "\t120" << 0.0;
    QTest::newRow("trailing word") << "120 bpm" << 0.0;
    // A plus sign is accepted although blanks at either end are not.
    QTest::newRow("explicit sign") << "+120" << 120.0;
    QTest::newRow("trailing blank") << "120 " << 0.0;
    // The decimal point is the same in every locale: the text is refused as a whole, not read as
    // 98 up to the comma.
    QTest::newRow("comma is not a decimal point") << "98,5" << 0.0;
    QTest::newRow("no group separators") << "1,200" << 0.0;
    QTest::newRow("not a number") << "nan" << 0.0;
  }
  void bpmReadsOnlyAWholeNumber() {
    QFETCH(QString, tempo);
    QFETCH(double, bpm);
    Row row;
    row.tempo = tempo;
    QCOMPARE(row.bpm(), bpm);
  }

  // The location may be a preset folder, a folder whose direct children are presets, or a card
  // root with a Presets folder. They are tried in that order, and the first that gives a result
  // ends the search.
  void findPresetsAcceptsThreeShapes_data() {
    QTest::addColumn<QStringList>("presets");     // folders made to hold preset.xml
    QTest::addColumn<QStringList>("otherFiles");  // plain files made beside them
    QTest::addColumn<QString>("location");
    QTest::addColumn<QStringList>("found");  // folder names found, in order
    // Kit holds a preset.xml itself, so neither Inner nor Presets/Deep is looked at.
    QTest::newRow("preset folder itself wins over its children")
        << QStringList{"Kit", "Kit/Inner", "Kit/Presets/Deep"} << QStringList{} << "Kit" << QStringList{"Kit"};
#ifdef Q_OS_WIN  // where a and A name one folder
    QTest::newRow("card root, by code point") << QStringList{"Card/Presets/B", "Card/Presets/a", "Card/Presets/C"}
                                              << QStringList{} << "Card" << QStringList{"B", "C", "a"};
#else
    // The code points are 65 for A, 66 for B and 97 for a, so capitals come before small letters.
    // An order that ignores case would put "a" beside "A".
    QTest::newRow("card root, by code point") << QStringList{"Card/Presets/B", "Card/Presets/a", "Card/Presets/A"}
                                              << QStringList{} << "Card" << QStringList{"A", "B", "a"};
#endif
    // One is found directly in the folder, so Presets is not searched; the two results are not
    // merged.
    QTest::newRow("direct children hide Presets")
        << QStringList{"Folder/One", "Folder/Presets/Two"} << QStringList{} << "Folder" << QStringList{"One"};
    QTest::newRow("hidden entries count")
        << QStringList{"Box/.hidden"} << QStringList{} << "Box" << QStringList{".hidden"};
    QTest::newRow("two levels down is too deep")
        << QStringList{"Deep/Sub/Kit"} << QStringList{} << "Deep" << QStringList{};
    QTest::newRow("a plain file") << QStringList{} << QStringList{"notes.txt"} << "notes.txt" << QStringList{};
    // The location has to be the folder. The path of the preset.xml inside it finds nothing,
    // although the folder around it would be accepted.
    QTest::newRow("the preset.xml file itself")
        << QStringList{"Kit"} << QStringList{} << "Kit/preset.xml" << QStringList{};
    QTest::newRow("missing location") << QStringList{} << QStringList{} << "Nowhere" << QStringList{};
    QTest::newRow("trailing separator") << QStringList{"Kit"} << QStringList{} << "Kit/" << QStringList{"Kit"};
    // preset.xml must be a regular file: a folder of that name makes no preset folder.
    QTest::newRow("preset.xml that is a folder")
        << QStringList{"Card/Real", "Card/Fake/preset.xml"} << QStringList{} << "Card" << QStringList{"Real"};
  }
  void findPresetsAcceptsThreeShapes() {
    QFETCH(QStringList, presets);
    QFETCH(QStringList, otherFiles);
    QFETCH(QString, location);
    QFETCH(QStringList, found);
    PresetTree tree;
    for (const QString& p : presets) tree.preset(p);
    for (const QString& f : otherFiles) tree.file(f, "x");
    // The comparison covers the order as well as the names, and a location that finds nothing must
    // give an empty list.
    QCOMPARE(names(findPresets(tree.root() + u'/' + location)), found);
  }

  void findPresetsFollowsLinksButNotDanglingOnes() {
#ifdef Q_OS_WIN
    QSKIP("QFile::link makes .lnk shortcuts on Windows, not symbolic links");
#endif
    PresetTree tree;
    const QString real = tree.file(QStringLiteral("elsewhere/preset.xml"), "x");
    tree.folder(QStringLiteral("Linked"));
    // A link to an existing file counts as preset.xml, even when the target lies outside the
    // folder being searched.
    QVERIFY(QFile::link(real, tree.root() + QStringLiteral("/Linked/preset.xml")));
    tree.folder(QStringLiteral("Dangling"));
    // On these systems a link can be made although its target does not exist. Looking through it
    // finds no regular file, so the folder is no preset.
    QVERIFY(
        QFile::link(tree.root() + QStringLiteral("/gone.xml"), tree.root() + QStringLiteral("/Dangling/preset.xml")));
    QCOMPARE(findPresets(tree.root() + QStringLiteral("/Linked")).size(), 1);
    QCOMPARE(findPresets(tree.root() + QStringLiteral("/Dangling")).size(), 0);
  }

  // The same folder again is skipped; another folder of the same name is a row of its own, whose
  // project gives way with a number.
  void addSkipsTheSameFolderKeepsNamesakesAndSetsTheNotice() {
    PresetTree tree;
    const QString kit = tree.preset(QStringLiteral("Card1/Presets/Kit"));
    const QString namesake = tree.preset(QStringLiteral("Card2/Kit"));
    const QString other = tree.preset(QStringLiteral("Card2/Other"));
    const QString empty = tree.folder(QStringLiteral("Empty"));
    RunState run;
    PresetList list(run);
    // Counts insertions and not rows, which shows whether one call to addPresets is one step for
    // the views.
    QSignalSpy inserted(&list, &PresetList::rowsInserted);

    addPresets(list, {empty});
    QCOMPARE(run.notice(), std::optional<QString>(
                               QStringLiteral("No Blackbox preset found (drop a folder that contains preset.xml).")));
    QVERIFY(list.rows().isEmpty());

    // The empty folder passes without a notice here, because the same call found presets
    // elsewhere.
    addPresets(list, {kit, empty, tree.root() + QStringLiteral("/Card2")});  // namesake arrives in the same call
    // The first Kit takes its folder name as id. That id is in use when the second arrives, so it
    // gets its whole path instead, while Other is free to use its name.
    QCOMPARE(ids(list), (QStringList{"Kit", QDir::cleanPath(namesake), "Other"}));
    QCOMPARE(list.rows()[0].path, std::optional<QString>(kit));
    QCOMPARE(list.rows()[1].title(), QStringLiteral("Kit"));
    // savedAs holds the project name a row gives way to, and is empty for a row that keeps its
    // own. The title stays "Kit" in both rows.
    QCOMPARE(list.rows()[1].savedAs, QStringLiteral("Kit 2"));
    QCOMPARE(list.rows()[0].savedAs, QString());
    // A successful addition takes away the notice left by the earlier failed one.
    QCOMPARE(run.notice(), std::nullopt);
    // The three rows arrived in a single insertion.
    QCOMPARE(inserted.size(), 1);

    // Leaves the "no preset found" notice in place, so the next check also shows that a later
    // notice replaces it. In the next call the trailing slash on kit must not make it a different
    // folder.
    addPresets(list, {empty});
    addPresets(list, {namesake, other, kit + QStringLiteral("/")});  // already listed: no change, and it says so
    QCOMPARE(list.rows().size(), 3);
    QCOMPARE(run.notice(),
             std::optional<QString>(QStringLiteral("These 3 presets are in the list already: nothing added.")));
    // With one preset the notice names it; with several, as above, it gives their number.
    addPresets(list, {kit});
    QCOMPARE(run.notice(),
             std::optional<QString>(QStringLiteral("\u201cKit\u201d is in the list already: nothing added.")));
  }

  void addMatchesCanonicallyEquivalentNames() {
    PresetTree tree;
    tree.preset(QStringLiteral("A/Caf\u00e9"));   // precomposed
    tree.preset(QStringLiteral("B/Cafe\u0301"));  // e + combining acute
    RunState run;
    PresetList list(run);
    addPresets(list, {tree.root() + QStringLiteral("/A"), tree.root() + QStringLiteral("/B")});
    QCOMPARE(list.rows().size(), 2);  // two folders, one name as the disk sees it
    // The row was added in the precomposed spelling and is found by the decomposed one, so ids are
    // compared by canonical equivalence and not character by character.
    QCOMPARE(list.indexOf(QStringLiteral("Cafe\u0301")), 0);
    // The number is added to the row's own spelling, not to that of the row it clashes with.
    QCOMPARE(list.rows()[1].savedAs, QStringLiteral("Cafe\u0301 2"));
    // On a disk that treats the spellings as one, this path is the first row's folder; on one that
    // keeps them apart, it does not exist. Neither case may add a row.
    addPresets(list, {tree.root() + QStringLiteral("/A/Cafe\u0301")});  // the first folder, spelt decomposed
    QCOMPARE(list.rows().size(), 2);
  }

  // Where a disk keeps both spellings apart, one Presets folder can hold a folder in each: two
  // presets, whose projects would still be one folder on most disks, so the later one is flagged.
  void compositionTwinsInOneFolderAreTwoRowsThatClash() {
    PresetTree tree;
    tree.preset(QStringLiteral("Presets/Caf\u00e9"));
    tree.preset(QStringLiteral("Presets/Cafe\u0301"));
    const QString presets = tree.root() + QStringLiteral("/Presets");
    // Where the disk takes both spellings for one name, the second preset landed in the first
    // folder, and there are no twins to test.
    if (QDir(presets).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() != 2)
      QSKIP("this disk keeps one folder for both spellings");
    RunState run;
    PresetList list(run);
    addPresets(list, {presets});
    QCOMPARE(list.rows().size(), 2);
    const Row& later = list.rows()[1];
    // The end of the name is enough to check, which leaves open which of the two spellings is the
    // later row.
    QVERIFY(later.savedAs.endsWith(QStringLiteral(" 2")));
    // The row is ready, but the clash gives its name the tone used for missing samples.
    QCOMPARE(list.index(1, PresetList::presetColumn).data(PresetList::toneRole), QVariant(int(Status::missing)));
    // Both folders have to be recognised by their paths. The names compare as equal, so a match by
    // name alone could not tell the two rows apart.
    addPresets(list, {presets});  // the same two again
    QCOMPARE(list.rows().size(), 2);
  }

  // The pairs the converter's comparison is tested with: the app takes a pair for one folder, and
  // gives the later of two rows the free name "<name> 2", exactly where the converter does.
  void folderNamesCompareAsTheConverterDoes_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    // The cases come from a table shared with the tests of the converter's comparison, so a pair
    // added there is checked here too. The temporary std::string gives newRow the zero-terminated
    // text it takes.
    for (const tessel::testing::DiskNameCase& c : tessel::testing::kDiskNameCases)
      QTest::newRow(std::string(c.what).c_str()) << utf8(c.a) << utf8(c.b) << c.same;
  }

  void folderNamesCompareAsTheConverterDoes() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QCOMPARE(sameFolderName(a, b), same);
    // The order of the arguments must not matter, as either folder may be listed first.
    QCOMPARE(sameFolderName(b, a), same);
    RunState run;
    PresetList list(run);
    // The ids differ whatever the pair is, so the second storeRow adds a row and does not replace
    // the first. The project names come from the last part of each path.
    Row first = rowWith(QStringLiteral("first"), Status::ready);
    first.path = QStringLiteral("/cards/first/") + a;
    Row second = rowWith(QStringLiteral("second"), Status::ready);
    second.path = QStringLiteral("/cards/second/") + b;
    list.storeRow(first);
    list.storeRow(second);
    QCOMPARE(list.rows()[0].savedAs, QString());
    // The later row gives way in its own spelling, so the expected name is built from b even where
    // a and b differ.
    QCOMPARE(list.rows()[1].savedAs, same ? b + QStringLiteral(" 2") : QString());
  }

  void listOperationsAreIgnoredWhileRunning() {
    PresetTree tree;
    const QString kit = tree.preset(QStringLiteral("Kit"));
    RunState run;
    PresetList list(run);
    addPresets(list, {kit});
    // From here on the run counts as active, and each of the list's operations below has to leave
    // the rows as they are.
    run.start(1);
    // A real preset is offered, so the refusal cannot come from finding nothing.
    addPresets(list, {tree.preset(QStringLiteral("More"))});
    list.rename(QStringLiteral("Kit"), QStringLiteral("New"));
    list.remove({QStringLiteral("Kit")});
    list.clear();
    QCOMPARE(ids(list), QStringList{"Kit"});
    QCOMPARE(list.rows()[0].name, QString());
    // Presets brought in during a run are refused in words, not dropped without one.
    QCOMPARE(run.notice(), Notices::kAddWhileRunning);
  }

  void removeKeepsTheOrderOfTheRest() {
    RunState run;
    PresetList list(run);
    for (const char* id : {"a", "b", "c", "d", "e"}) list.storeRow(rowWith(QString::fromLatin1(id), Status::ready));
    // The signal carries the parent, the first row and the last row. mid(1) below drops the parent
    // and leaves the two row numbers.
    QSignalSpy removed(&list, &PresetList::rowsAboutToBeRemoved);
    // The unknown id "zzz" is ignored. The others are at rows 1, 3 and 4 and go as blocks of
    // neighbours from the back: rows 3 to 4 first, then row 1. Working from the front would shift
    // the numbers of the blocks still to be removed.
    list.remove({QStringLiteral("b"), QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("zzz")});
    QCOMPARE(ids(list), (QStringList{"a", "c"}));
    QCOMPARE(removed.size(), 2);  // d..e, then b
    QCOMPARE(removed[0].mid(1), (QList<QVariant>{3, 4}));
    QCOMPARE(removed[1].mid(1), (QList<QVariant>{1, 1}));
  }

  void renameStoresTrimmedNameAndRequeues_data() {
    QTest::addColumn<bool>("converted");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("name");
    QTest::newRow("blanks trimmed, converted row reset") << true << "  Night Drive\t"
                                                         << "Night Drive";
    // U+00A0 is trimmed like an ordinary blank.
    QTest::newRow("no-break spaces trimmed") << false << "\u00a0Night\u00a0"
                                             << "Night";
    // QString::trimmed() would remove the line break, so the trimming here has to be narrower than
    // that.
    QTest::newRow("line breaks stay") << false << "Night\n"
                                      << "Night\n";
    // Once trimmed, the text equals the folder name. It is stored as no name at all, and title()
    // falls back to the folder.
    QTest::newRow("own folder name clears") << true << " Kit "
                                            << "";
    QTest::newRow("empty clears") << false << ""
                                  << "";
    QTest::newRow("blanks only clear") << false << "   "
                                       << "";
  }
  void renameStoresTrimmedNameAndRequeues() {
    QFETCH(bool, converted);
    QFETCH(QString, entered);
    QFETCH(QString, name);
    RunState run;
    PresetList list(run);
    Row row = converted ? convertedRow(QStringLiteral("Kit")) : rowWith(QStringLiteral("Kit"), Status::ready, 7);
    // Starts with a name, so the rows that expect an empty one show that it was really cleared.
    row.name = QStringLiteral("Earlier");
    list.storeRow(row);
    list.rename(QStringLiteral("Kit"), entered);
    // The reference is taken after the rename, since it points into the list and a later change
    // could leave it dangling.
    const Row& renamed = list.rows()[0];
    QCOMPARE(renamed.name, name);
    QCOMPARE(renamed.title(), name.isEmpty() ? QStringLiteral("Kit") : name);
    QCOMPARE(renamed.status, Status::ready);
    QCOMPARE(renamed.path, row.path);
    // A converted row forgets its results; a ready one keeps what it had.
    QCOMPARE(renamed.pads, converted ? 0 : 7);
    // None of the three counts can be negative, so a sum of 0 means that each of them is 0.
    QCOMPARE(renamed.scenes + renamed.missing + renamed.silent, 0);
    QCOMPARE(renamed.tempo, QString());
    QCOMPARE(renamed.out, std::nullopt);
    QCOMPARE(renamed.error, std::nullopt);
  }

  // The text begins with the total and lists the kinds that occur, leaving out those at zero.
  // Ready rows are listed only when some row has a result; before that the total stands alone.
  void summaryCountsConvertedMissingAndFailed_data() {
    QTest::addColumn<QList<int>>("statuses");
    QTest::addColumn<QString>("text");
    using S = Status;
    QTest::newRow("empty") << QList<int>{} << "0 presets";
    QTest::newRow("one before any conversion") << QList<int>{int(S::ready)} << "1 preset";
    // A converting row counts towards the total but has no result yet, so nothing follows the
    // number.
    QTest::newRow("ready and converting: nothing converted yet")
        << QList<int>{int(S::ready), int(S::converting)} << "2 presets";
    // Each row belongs to one kind: 4 converted, 1 with missing samples and 1 failed make up the
    // 6.
    QTest::newRow("every kind, adding up")
        << QList<int>{int(S::done), int(S::done), int(S::done), int(S::done), int(S::missing), int(S::failed)}
        << "6 presets: 4 converted, 1 with missing samples, 1 failed";
    QTest::newRow("ready rows after a run count too")
        << QList<int>{int(S::ready), int(S::done), int(S::ready), int(S::ready), int(S::ready)}
        << "5 presets: 1 converted, 4 ready";
    QTest::newRow("failed only") << QList<int>{int(S::failed)} << "1 preset: 1 failed";
    // The stopped row is stored with the status failed, yet it has to be counted as stopped alone.
    // Otherwise this would read "2 failed" and the parts would add up to 5.
    QTest::newRow("a stopped run: the row stopped is no failure")
        << QList<int>{int(S::done), kStoppedRow, int(S::failed), int(S::ready)}
        << "4 presets: 1 converted, 1 failed, 1 stopped, 1 ready";
    QTest::newRow("stopped only") << QList<int>{kStoppedRow} << "1 preset: 1 stopped";
  }
  void summaryCountsConvertedMissingAndFailed() {
    QFETCH(QList<int>, statuses);
    QFETCH(QString, text);
    QList<Row> rows;
    for (int s : statuses) {
      // The position serves as the id. storeRow replaces a row whose id it knows, so repeated ids
      // would leave fewer rows in the list than in the local copy.
      Row row = rowWith(QString::number(rows.size()), s == kStoppedRow ? Status::failed : Status(s));
      row.stopped = s == kStoppedRow;
      rows.append(row);
    }
    QCOMPARE(summary(rows), text);
    RunState run;
    PresetList list(run);
    for (const Row& row : rows) list.storeRow(row);
    // kStoppedRow equals no real status, so stopped rows are not counted as ready on either side.
    QCOMPARE(list.readyCount(), int(std::ranges::count(statuses, int(Status::ready))));
  }

  // The rows start in exactly the reverse of the expected order, so a sort that did nothing would
  // fail. The order is not that of the labels' alphabet either.
  void sortingByStatusUsesTheRankOrder() {
    QList<Row> rows{rowWith("c", Status::done), rowWith("m", Status::missing), rowWith("f", Status::failed),
                    rowWith("g", Status::converting), rowWith("r", Status::ready)};
    sortRows(rows, {{SortField::status, Qt::AscendingOrder}});
    QStringList order;
    for (const Row& row : rows) order.append(statusLabel(row.status));
    QCOMPARE(order, (QStringList{"Ready", "Converting\u2026", "Failed", "Missing samples", "Converted"}));
  }

  void sortingIsStableAndLaterKeysBreakTies() {
    QList<Row> rows{rowWith("x", Status::ready, 8, "120"), rowWith("y", Status::ready, 16, "98.5"),
                    rowWith("z", Status::ready, 8, "98.5"), rowWith("w", Status::ready, 8, "120")};
    QList<Row> byPads = rows;
    // y has 16 pads and goes first; x, z and w tie at 8. Sorting upwards and then reversing would
    // turn the tie into w, z, x, so the descending direction has to be built into the comparison.
    sortRows(byPads, {{SortField::pads, Qt::DescendingOrder}});
    QCOMPARE(byPads[0].id, QStringLiteral("y"));
    QCOMPARE(byPads[1].id + byPads[2].id + byPads[3].id, QStringLiteral("xzw"));  // ties keep their order
    // The BPM puts y and z (98.5) before x and w (120). Within each pair the title decides
    // downwards: z before y, x before w.
    sortRows(rows, {{SortField::bpm, Qt::AscendingOrder}, {SortField::title, Qt::DescendingOrder}});
    QCOMPARE(rows[0].id + rows[1].id + rows[2].id + rows[3].id, QStringLiteral("zyxw"));
  }

  // A field that is not first yet goes to the front in ascending order, and the other keys follow
  // as tie-breakers. A field that is first already changes its direction and keeps its place.
  void clickingAHeaderMakesItTheFirstKey() {
    QList<SortKey> keys{{SortField::status, Qt::AscendingOrder}};
    keys = withFirstKey(keys, SortField::pads);
    QCOMPARE(keys, (QList<SortKey>{{SortField::pads, Qt::AscendingOrder}, {SortField::status, Qt::AscendingOrder}}));
    keys = withFirstKey(keys, SortField::pads);
    QCOMPARE(keys.first(), (SortKey{SortField::pads, Qt::DescendingOrder}));
    // Status was the second key. It moves to the front and leaves no copy behind, while pads keeps
    // its descending order.
    keys = withFirstKey(keys, SortField::status);
    QCOMPARE(keys, (QList<SortKey>{{SortField::status, Qt::AscendingOrder}, {SortField::pads, Qt::DescendingOrder}}));
  }

  void modelKeepsItsContractThroughEveryOperation() {
    PresetTree tree;
    RunState run;
    PresetList list(run);
    // The tester checks the model whenever it signals a change, so it has to be attached before
    // the first row is added. In this mode what it finds is reported as a test failure.
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    addPresets(list, {tree.preset(QStringLiteral("Card/Presets/B")), tree.preset(QStringLiteral("Card/Presets/A"))});
    addPresets(list, {tree.root() + QStringLiteral("/Card")});  // A and B listed already
    // storeRow appends a row whose id is not in the list yet, so the order before sorting is B, A,
    // C.
    list.storeRow(convertedRow(QStringLiteral("C")));
    // A persistent index has to follow its row through the sort and become invalid when the row is
    // removed. Views keep their selection in such indexes.
    QPersistentModelIndex b(list.index(int(list.indexOf(QStringLiteral("B"))), PresetList::presetColumn));
    list.sort(PresetList::presetColumn, Qt::DescendingOrder);
    QCOMPARE(ids(list), (QStringList{"C", "B", "A"}));
    QCOMPARE(b.data().toString(), QStringLiteral("B"));  // persistent indexes follow their rows
    QCOMPARE(b.column(), int(PresetList::presetColumn));
    QVERIFY(list.rename(QStringLiteral("C"), QStringLiteral("Renamed")));
    list.remove({QStringLiteral("B")});
    QVERIFY(!b.isValid());
    list.clear();
    QCOMPARE(list.rowCount(), 0);
  }

  // What each column shows of a row: the status with its notes, what screen readers read with the
  // row and on request, and the tooltip that gives the whole name and the source folder when the column cuts it short.
  void cellsTellTheRowInFull_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("notes");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("statusText");
    QTest::addColumn<QString>("description");  // of the status cell
    QTest::addColumn<QString>("presetTip");
    QTest::addColumn<QString>("line");  // the description of the preset's cell, read with the row
    // The tooltip shows the path with the platform's own separators, so the expected text is
    // converted in the same way.
    const QString kitPath = QDir::toNativeSeparators(QStringLiteral("/cards/Kit"));
    QTest::newRow("ready") << int(Status::ready) << "" << 0 << ""
                           << "Ready"
                           << ""
                           << "Kit\n" + kitPath << "";
    // A note that has a place reads "A3: gain capped"; one without a place is its text alone, as
    // in the next row.
    QTest::newRow("converted with one note") << int(Status::done) << "" << 1 << ""
                                             << "Converted \u00b7 1 thing not carried over"
                                             << "A3: gain capped"
                                             << "Kit\n" + kitPath << "";
    // The missing samples and what to do about them come before the notes, one line each. Because
    // the row is renamed, its tooltip has an extra line with the name of the folder.
    QTest::newRow("missing samples with two notes, renamed")
        << int(Status::missing) << "Night" << 2 << ""
        << "Missing samples \u00b7 2 things not carried over"
        << "2 missing samples, 1 silent track. Use Pack on the Blackbox, then convert again.\n"
           "A3: gain capped\nreverb dropped"
        << "Night\nBlackbox preset: Kit\n" + kitPath
        << "2 missing samples, 1 silent track. Use Pack on the Blackbox, then convert again.";
    QTest::newRow("failed") << int(Status::failed) << "" << 0 << "preset.xml not found"
                            << "Failed"
                            << "preset.xml not found"
                            << "Kit\n" + kitPath << "preset.xml not found";
  }
  void cellsTellTheRowInFull() {
    QFETCH(int, status);
    QFETCH(QString, name);
    QFETCH(int, notes);
    QFETCH(QString, error);
    QFETCH(QString, statusText);
    QFETCH(QString, description);
    QFETCH(QString, presetTip);
    QFETCH(QString, line);
    Row row = rowWith(QStringLiteral("Kit"), Status(status));
    row.name = name;
    if (Status(status) == Status::missing) {
      row.missing = 2;
      row.silent = 1;
    }
    // The error stays unset when the table has none, as an unset error and an empty text are
    // different values.
    if (!error.isEmpty()) row.error = error;
    const QList<Note> all{{QStringLiteral("A3"), QStringLiteral("gain capped")},
                          {{}, QStringLiteral("reverb dropped")}};
    // Takes the first notes from the list: none for 0, the one with a place for 1, both for 2.
    row.notes = all.mid(0, notes);
    RunState run;
    PresetList list(run);
    list.storeRow(row);
    // toString() turns an invalid QVariant into an empty text, so a cell with no description
    // matches "" in the table.
    const auto cell = [&](int column, int role) { return list.index(0, column).data(role).toString(); };
    QCOMPARE(cell(PresetList::statusColumn, Qt::DisplayRole), statusText);
    QCOMPARE(cell(PresetList::statusColumn, Qt::AccessibleDescriptionRole), description);
    QCOMPARE(cell(PresetList::statusColumn, Qt::ToolTipRole), description);
    QCOMPARE(cell(PresetList::presetColumn, Qt::ToolTipRole), presetTip);
    // The preset's name is the cell a screen reader lands on, read with the row at every move: its
    // description is one short line, the reason or what to do, never the notes or the path.
    QCOMPARE(cell(PresetList::presetColumn, Qt::AccessibleDescriptionRole), line);
    // The notes and where the preset is from are the hidden row header's, which a screen reader
    // reads when asked where it is.
    QStringList details = QStringList{"A3: gain capped", "reverb dropped"}.mid(0, notes);
    // section() from field 1 leaves out the tooltip's first line, the title. What remains is the
    // path, with the folder name before it when the row has been renamed.
    details.append(presetTip.section(u'\n', 1));
    QCOMPARE(list.headerData(0, Qt::Vertical, Qt::AccessibleTextRole).toString(), details.join(u'\n'));
    QVERIFY(!list.headerData(0, Qt::Vertical, Qt::DisplayRole).isValid());  // no one sees it
  }

  // The column list drives the model: each column shows in a place of its own, sorts by a field
  // no other column sorts by, and gives its title and alignment to the header and its cells.
  void columnListDrivesTheModel() {
    QList<int> places;
    QList<SortField> fields;
    for (const TableColumn& column : kTableColumns) {
      places.append(column.place);
      if (column.sort) fields.append(*column.sort);
    }
    std::ranges::sort(places);
    // After sorting, each place must equal its position. Two columns in one place, or a gap
    // between places, would break the match at some point.
    for (int place = 0; place < int(places.size()); ++place) QCOMPARE(places[place], place);
    // A set drops duplicates, so equal sizes mean that no field is used twice. Columns that cannot
    // be sorted were left out above.
    QCOMPARE(QSet<SortField>(fields.begin(), fields.end()).size(), fields.size());

    RunState run;
    PresetList list(run);
    list.storeRow(rowWith(QStringLiteral("Kit"), Status::ready));
    QCOMPARE(list.columnCount(), int(kTableColumns.size()));
    QStringList titles;
    for (int c = 0; c < list.columnCount(); ++c) {
      titles.append(list.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
      // The position in kTableColumns is the model's column number, so reordering that array also
      // changes the PresetList column constants it has to agree with.
      QCOMPARE(PresetList::sortField(c), kTableColumns[c].sort);
      const auto align = list.index(0, c).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
      // Columns of figures are right-aligned, and the others must not be. The header is then held
      // to the same value as its cells.
      QCOMPARE(bool(align & Qt::AlignRight), kTableColumns[c].look == ColumnLook::figure);
      QCOMPARE(list.headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(), align);
    }
    // The name first, as screen readers read a row; the status shows first on screen.
    QCOMPARE(titles, (QStringList{"Preset", "Status", "Pads", "Scenes", "BPM", "Missing", ""}));
    // The column number sets the reading order and place the order on screen, so Status is the
    // second column but shows first.
    QCOMPARE(kTableColumns[PresetList::statusColumn].place, 0);
  }

  // A screen reader reads a row cell by cell: each figure comes with what it counts, and a figure
  // not known yet is not read at all.
  void figuresAreSpokenWithWhatTheyCount_data() {
    QTest::addColumn<int>("pads");
    QTest::addColumn<int>("scenes");
    QTest::addColumn<QString>("tempo");
    QTest::addColumn<int>("missing");
    QTest::addColumn<bool>("converted");
    QTest::addColumn<QStringList>("spoken");  // pads, scenes, BPM, missing
    QTest::newRow("converted") << 16 << 4 << "120" << 0 << true << QStringList{"16 pads", "4 scenes", "120 BPM", ""};
    // A count of 1 takes the singular, and the tempo is spoken as it was written, with its
    // fraction.
    QTest::newRow("one of each") << 1 << 1 << "92.5" << 1 << true
                                 << QStringList{"1 pad", "1 scene", "92.5 BPM", "1 sample missing"};
    QTest::newRow("missing samples") << 8 << 2 << "98" << 3 << true
                                     << QStringList{"8 pads", "2 scenes", "98 BPM", "3 samples missing"};
    // Pads and scenes are 0 here because they are not known yet, so nothing is spoken. No missing
    // samples is silent for a converted row too, as the first case shows.
    QTest::newRow("not converted yet") << 0 << 0 << "" << 0 << false << QStringList{"", "", "", ""};
  }
  void figuresAreSpokenWithWhatTheyCount() {
    QFETCH(int, pads);
    QFETCH(int, scenes);
    QFETCH(QString, tempo);
    QFETCH(int, missing);
    QFETCH(bool, converted);
    QFETCH(QStringList, spoken);
    Row row = rowWith(QStringLiteral("Kit"), converted ? Status::done : Status::ready);
    row.pads = pads;
    row.scenes = scenes;
    row.tempo = tempo;
    row.missing = missing;
    // A converted row is given its set as well as its status, as a finished conversion would leave
    // it.
    if (converted) row.out = QStringLiteral("/sets/Kit Project/Kit.als");
    RunState run;
    PresetList list(run);
    list.storeRow(row);
    QStringList heard;
    for (const int column :
         {PresetList::padsColumn, PresetList::scenesColumn, PresetList::bpmColumn, PresetList::missingColumn})
      heard.append(list.index(0, column).data(Qt::AccessibleTextRole).toString());
    QCOMPARE(heard, spoken);
    QCOMPARE(list.index(0, PresetList::presetColumn).data(Qt::AccessibleTextRole).toString(), QStringLiteral("Kit"));
  }

  // What did not carry over reads as such, never as a count of problems: the one thing by the name
  // its note gives, otherwise how many; a row the user stopped says so.
  void statusSaysWhatDidNotCarryOver_data() {
    QTest::addColumn<QStringList>("notes");
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<QString>("statusText");
    const QString reverb =
        QStringLiteral("reverb settings are not carried over; the Reverb return keeps Live's defaults");
    // The name is what stands before "are not carried over", here "reverb settings"; the rest of
    // the note does not reach the status cell.
    QTest::newRow("one thing with its name")
        << QStringList{reverb} << false << "Converted \u00b7 reverb settings not carried over";
    QTest::newRow("one thing without") << QStringList{"gain capped at +6 dB"} << false
                                       << "Converted \u00b7 1 thing not carried over";
    // Nothing stands before the phrase, so the name would be empty, and the text falls back to the
    // count.
    QTest::newRow("a name that is the whole sentence")
        << QStringList{" is not carried over"} << false << "Converted \u00b7 1 thing not carried over";
    // With two things the count is shown, even though one of them could be named.
    QTest::newRow("several, one of them named")
        << QStringList{reverb, "gain capped"} << false << "Converted \u00b7 2 things not carried over";
    QTest::newRow("none") << QStringList{} << false << "Converted";
    QTest::newRow("stopped") << QStringList{} << true << "Stopped";
  }
  void statusSaysWhatDidNotCarryOver() {
    QFETCH(QStringList, notes);
    QFETCH(bool, stopped);
    QFETCH(QString, statusText);
    // A stopped row is a failed one with the flag set, and the flag has to win over the label
    // "Failed".
    Row row = rowWith(QStringLiteral("Kit"), stopped ? Status::failed : Status::done);
    row.stopped = stopped;
    for (const QString& text : notes) row.notes.append({QString(), text});
    QCOMPARE(row.statusText(), statusText);
  }

  // A converted row whose set went to another project folder than its own name gives (the next
  // free name, Keep Both's, or the name made safe for a folder) says where; the details and screen readers read the
  // same cell.
  void aRowSaysWhereItsSetWentWhenElsewhere_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("shown");
    QTest::newRow("its own project") << ""
                                     << "/M/Twin Kit Project/Twin Kit.als"
                                     << "Twin Kit";
    // The file name is the same as in the first case and the folder alone differs, so the decision
    // has to come from the project folder in the path.
    QTest::newRow("the next free name") << ""
                                        << "/M/Twin Kit 2 Project/Twin Kit.als"
                                        << "Twin Kit \u2192 saved in \u201cTwin Kit 2 Project\u201d";
    QTest::newRow("renamed, in its new name's project") << "Night"
                                                        << "/M/Night Project/Night.als"
                                                        << "Night";
    // The folder is compared with the name as entered. The dash that replaced the slash makes them
    // differ, and the row says so.
    QTest::newRow("renamed to a name no folder can have") << "Night/Day"
                                                          << "/M/Night-Day Project/Night-Day.als"
                                                          << "Night/Day \u2192 saved in \u201cNight-Day Project\u201d";
    QTest::newRow("before a set") << ""
                                  << ""
                                  << "Twin Kit";
  }
  void aRowSaysWhereItsSetWentWhenElsewhere() {
    QFETCH(QString, name);
    QFETCH(QString, out);
    QFETCH(QString, shown);
    Row row = rowWith(QStringLiteral("Twin Kit"), out.isEmpty() ? Status::ready : Status::done);
    row.name = name;
    // out stays unset for the row without a set, which then shows its name alone.
    if (!out.isEmpty()) row.out = out;
    RunState run;
    PresetList list(run);
    list.storeRow(row);
    QCOMPARE(list.index(0, PresetList::presetColumn).data().toString(), shown);
  }

  // A failure the converter reports reads, in the row, as the file at fault and what to do, by
  // the kind of failure it is, whatever its text; kinds the app has no words for keep the text.
  void failuresNameTheFileAndWhatToDo_data() {
    // The kind of error picks the sentence and the offset supplies the byte. The converter's text
    // is not searched for either, so its wording can change without changing what the row says.
    QTest::addColumn<QString>("converter");
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("offset");  // -1 for none
    QTest::addColumn<QString>("row");
    const QString saveAgain = QStringLiteral("open it on the Blackbox and save it again.");
    const auto K = [](tessel::ErrorKind kind) { return int(kind); };
    using tessel::ErrorKind;
    QTest::newRow("damaged, at a byte") << "unreadable preset.xml: Error parsing element attribute at byte 2999"
                                        << K(ErrorKind::unreadable_preset) << qint64(2999)
                                        << "preset.xml is damaged at byte 2999: " + saveAgain;
    // The text mentions no byte at all; the 17 comes from the offset.
    QTest::newRow("damaged, in other words") << "preset.xml: reworded" << K(ErrorKind::unreadable_preset) << qint64(17)
                                             << "preset.xml is damaged at byte 17: " + saveAgain;
    QTest::newRow("two roots") << "unreadable preset.xml: more than one root element" << K(ErrorKind::unreadable_preset)
                               << qint64(-1) << "preset.xml is damaged: " + saveAgain;
    // The text says "at byte 0", but no offset is set, and the row's sentence gives none.
    QTest::newRow("empty") << "unreadable preset.xml: No document element found at byte 0" << K(ErrorKind::empty_preset)
                           << qint64(-1) << "preset.xml is empty or not XML: save the preset on the Blackbox again.";
    QTest::newRow("no session") << "no <session> in preset.xml" << K(ErrorKind::no_session) << qint64(-1)
                                << "preset.xml holds no session: " + saveAgain;
    // A fault the app cannot explain better keeps the converter's text, even one that looks like another.
    QTest::newRow("out of memory") << "unreadable preset.xml: Could not allocate memory at byte 0"
                                   << K(ErrorKind::other) << qint64(-1)
                                   << "unreadable preset.xml: Could not allocate memory at byte 0";
    QTest::newRow("text alone") << "unreadable preset.xml: Error parsing comment at byte 3" << K(ErrorKind::other)
                                << qint64(-1) << "unreadable preset.xml: Error parsing comment at byte 3";
    QTest::newRow("another file") << "preset.xml: No such file or directory (os error 2)" << K(ErrorKind::missing)
                                  << qint64(-1) << "preset.xml: No such file or directory (os error 2)";
    // A message from the app itself passes through unchanged, as the kind is other.
    QTest::newRow("the app's own") << ConversionRunner::kStopped << K(ErrorKind::other) << qint64(-1)
                                   << ConversionRunner::kStopped;
  }
  void failuresNameTheFileAndWhatToDo() {
    QFETCH(QString, converter);
    QFETCH(int, kind);
    QFETCH(qint64, offset);
    QFETCH(QString, row);
    Row failed = rowWith(QStringLiteral("Kit"), Status::failed);
    failed.error = converter;
    failed.errorKind = tessel::ErrorKind(kind);
    // -1 has to be held back here: converted to an unsigned 64-bit number, it would become the
    // largest offset there is.
    if (offset >= 0) failed.errorOffset = std::uint64_t(offset);
    QCOMPARE(failed.helpText(), row);
    RunState run;
    PresetList list(run);
    list.storeRow(failed);
    QCOMPARE(list.index(0, PresetList::statusColumn).data(Qt::ToolTipRole).toString(), row);
  }

  // A project name another row's project already has (as a disk that ignores case sees it) is refused.
  void renameRefusesANameAnotherProjectHas_data() {
    QTest::addColumn<QString>("entered");
    QTest::addColumn<bool>("accepted");
    // A row without a name of its own occupies its folder name, so that is taken as well.
    QTest::newRow("another row's folder name") << "Loops" << false;
    QTest::newRow("another row's project name") << "Night Drive" << false;
    QTest::newRow("differing only in case") << "night drive" << false;
    // The slash becomes a dash, and "Night-Drive" is a different folder from "Night Drive".
    QTest::newRow("a slash the converter makes a dash") << "Night/Drive" << true;
    // The rename itself would keep the line break, but the comparison uses the project name the
    // converter would make, and there it is gone.
    QTest::newRow("a line break the converter trims") << "Night Drive\n" << false;
    QTest::newRow("a name of its own") << "Dusk" << true;
    // The row's own folder name belongs to no other row; it simply clears the name.
    QTest::newRow("its own folder name") << "Kit" << true;
  }
  void renameRefusesANameAnotherProjectHas() {
    QFETCH(QString, entered);
    QFETCH(bool, accepted);
    RunState run;
    PresetList list(run);
    // The row begins with the status missing, so an accepted rename shows as a return to ready and
    // a refused one as no change.
    list.storeRow(convertedRow(QStringLiteral("Kit")));
    list.storeRow(rowWith(QStringLiteral("Loops"), Status::ready));
    Row named = rowWith(QStringLiteral("Glass"), Status::ready);
    named.name = QStringLiteral("Night Drive");
    list.storeRow(named);
    QCOMPARE(list.rename(QStringLiteral("Kit"), entered), accepted);
    QCOMPARE(list.rows()[0].status, accepted ? Status::ready : Status::missing);
    QCOMPARE(run.notice().has_value(), !accepted);
    // The notice exists only after a refusal, so it is read inside this condition.
    if (!accepted)
      QVERIFY2(run.notice()->startsWith(
                   QStringLiteral("\u201cKit\u201d is not renamed: another preset in the list is saved as")),
               qPrintable(*run.notice()));
  }

  // Names that are one folder on a disk that ignores case are flagged as soon as they are listed:
  // the later row gives way with a number, says so, and is converted under that name.
  void clashingProjectNamesAreFlaggedWhenListed() {
    RunState run;
    PresetList list(run);
    for (const char* id : {"Kit", "Loops", "kit", "KIT"})
      list.storeRow(rowWith(QString::fromLatin1(id), Status::ready));
    const auto savedAs = [&] {
      QStringList names;
      for (const Row& row : list.rows()) names.append(row.savedAs);
      return names;
    };
    // kit meets Kit and becomes "kit 2". KIT then cannot have the number 2, since "KIT 2" and "kit
    // 2" are one folder when case is ignored, and so it takes 3.
    QCOMPARE(savedAs(), (QStringList{"", "", "kit 2", "KIT 3"}));
    QCOMPARE(list.index(2, PresetList::presetColumn).data().toString(),
             QStringLiteral("kit \u2192 saved as \u201ckit 2\u201d"));
    QCOMPARE(list.index(2, PresetList::presetColumn).data(PresetList::toneRole).toInt(), int(Status::missing));
    QVERIFY(list.rows()[2].helpText().contains(QStringLiteral("will be saved as \u201ckit 2\u201d")));
    // The argument joins the folder and the project name with "::", which is how the number
    // reaches the converter.
    QCOMPARE(ConversionRunner::presetArgument(list.rows()[2]), QStringLiteral("/cards/kit::kit 2"));
    // The numbers have already settled the clashes, so each of the four rows is cleared for
    // conversion.
    QCOMPARE(list.withoutProjectClashes({"Kit", "Loops", "kit", "KIT"}), (QStringList{"Kit", "Loops", "kit", "KIT"}));
    // Either may be renamed; the numbers follow.
    QVERIFY(list.rename(QStringLiteral("Kit"), QStringLiteral("Drums")));
    // Once the first row is Drums, kit has its name to itself and loses its number, and KIT moves
    // up from 3 to 2. The numbers are worked out again after each rename and are not kept.
    QCOMPARE(savedAs(), (QStringList{"", "", "", "KIT 2"}));
    QVERIFY(list.rename(QStringLiteral("KIT"), QStringLiteral("Kit 3")));
    QCOMPARE(savedAs(), (QStringList{"", "", "", ""}));
  }

  // The list names projects by the converter's rule, so names that only meet once made safe clash too.
  void projectNamesFollowTheConvertersRule() {
    RunState run;
    PresetList list(run);
    // The question mark and the asterisk both become a dash, so the first two names meet at
    // "Kit-". "nul" is a reserved device name on Windows, and a folder name there cannot end in a
    // dot.
    for (const char* id : {"Kit?", "Kit*", "nul", "Tape."})
      list.storeRow(rowWith(QString::fromLatin1(id), Status::ready));
    QStringList names;
    for (const Row& row : list.rows()) names.append(row.effectiveProjectName());
    QCOMPARE(names, (QStringList{"Kit-", "Kit- 2", "nul-", "Tape-"}));
    QCOMPARE(list.index(1, PresetList::presetColumn).data().toString(),
             QStringLiteral("Kit* \u2192 saved as \u201cKit- 2\u201d"));
  }

  // What the disks see, the list compares: a clash the list could not foresee still fails before the run.
  void rowsWhoseProjectsWouldCollideFailBeforeConverting() {
    RunState run;
    PresetList list(run);
    for (const char* id : {"Kit", "Loops"}) list.storeRow(rowWith(QString::fromLatin1(id), Status::ready));
    // Works on a copy and stores it under the same id, which replaces the row. The savedAs set
    // here has to survive that, since it is what makes the clash.
    Row sneaky = list.rows()[1];
    sneaky.savedAs = QStringLiteral("KIT");  // as if the list had missed it
    list.storeRow(sneaky);
    // Returns the ids that may be converted. The earlier of two clashing rows stays, and the later
    // one is left out and marked as failed, so no set is written over another.
    QCOMPARE(list.withoutProjectClashes({"Kit", "Loops"}), QStringList{"Kit"});
    QCOMPARE(list.rows()[1].status, Status::failed);
    // The message gives the project name first and the title of the row that has it second; here
    // both are "Kit".
    QCOMPARE(list.rows()[1].error.value_or(QString()),
             QStringLiteral(
                 "Another preset in the list is saved as \u201cKit\u201d (\u201cKit\u201d). Rename one of them."));
  }

  void outputFolderDefaultsToMusicTesselUntilStored() {
    QTemporaryDir dir;
    // An ini file in a temporary folder keeps the test away from the user's own settings.
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    OutputFolder folder(settings);
    // A home whose desktop calls its music folder Musik: the default stays Music/Tessel.
    const QByteArray home = qgetenv("HOME");
    // The old value is null if the variable was not set, as opposed to empty. The restoring line
    // below uses this to unset it again where needed.
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    QDir().mkpath(dir.filePath(QStringLiteral("home/config")));
    // Qt reads the music folder of an XDG desktop from this file, so asking Qt for that folder
    // would give Musik and miss the expected path.
    QFile dirs(dir.filePath(QStringLiteral("home/config/user-dirs.dirs")));
    QVERIFY(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_MUSIC_DIR=\"$HOME/Musik\"\n");
    dirs.close();
    qputenv("HOME", dir.filePath(QStringLiteral("home")).toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("home/config")).toUtf8());
#ifdef Q_OS_WIN  // the home folder is the user's profile there, whatever HOME says
    const QString expected = QDir::homePath() + QStringLiteral("/Music/Tessel");
#else
    const QString expected = dir.filePath(QStringLiteral("home")) + QStringLiteral("/Music/Tessel");
#endif
    // Both values are read while the changed environment is in force and compared after it has
    // been restored. A failed comparison returns at once and would otherwise leave the changed
    // HOME to the tests that follow.
    const QString defaultOutput = OutputFolder::defaultOutput();
    const QString root = folder.outputRoot();
    qputenv("HOME", home);
    config.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", config);
    QCOMPARE(defaultOutput, expected);
    QCOMPARE(root, expected);
    QVERIFY(!folder.isStored());  // reading never writes the default

    // The trailing slash is gone when the folder is read back, so paths can be appended to it with
    // a separator of their own.
    folder.store(dir.path() + QStringLiteral("/Sets/"));
    QSettings reopened(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    QCOMPARE(OutputFolder(reopened).outputRoot(), dir.path() + QStringLiteral("/Sets"));
  }

  // Each check after a change goes through a fresh QSettings on the same file, so the value has to
  // come from the settings and not from a field of the first OutputFolder.
  void drumPadLayoutIsRememberedAndBecomesTheConvertersOption() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("settings.ini"));
    QSettings settings(file, QSettings::IniFormat);
    OutputFolder folder(settings);
    QVERIFY(!folder.drumRack());  // a track each until the user chooses
    QCOMPARE(folder.converterOptions(), QStringList());
    folder.storeDrumRack(true);
    {
      QSettings reopened(file, QSettings::IniFormat);
      QVERIFY(OutputFolder(reopened).drumRack());
      QCOMPARE(OutputFolder(reopened).converterOptions(), QStringList{QStringLiteral("--drum-rack")});
    }
    // Turning the layout off has to replace the stored true, and the converter then gets no option
    // at all, not one that says no.
    folder.storeDrumRack(false);
    QSettings reopened(file, QSettings::IniFormat);
    QVERIFY(!OutputFolder(reopened).drumRack());
    QCOMPARE(OutputFolder(reopened).converterOptions(), QStringList());
  }

  void outputFolderDisplayShortensTheHomeFolder_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shown");
    QTest::newRow("inside home") << "/home/ada/Music/Tessel"
                                 << "~/Music/Tessel";
    QTest::newRow("home itself") << "/home/ada"
                                 << "~";
    QTest::newRow("outside home") << "/Volumes/Sets"
                                  << "/Volumes/Sets";
    // "/home/adam" begins with "/home/ada", so comparing the beginnings is not enough: a separator
    // or the end of the path has to follow.
    QTest::newRow("prefix but not a folder of home") << "/home/adam/Sets"
                                                     << "/home/adam/Sets";
  }
  void outputFolderDisplayShortensTheHomeFolder() {
    QFETCH(QString, path);
    QFETCH(QString, shown);
    // The home folder is passed in, so the result does not depend on who runs the test.
    QCOMPARE(OutputFolder::displayForm(path, QStringLiteral("/home/ada")), shown);
  }
};

// The model, its roles and its tooltips are all tested without a widget or a window, so no GUI
// application is started.
QTEST_GUILESS_MAIN(ModelTest)
#include "app_model_test.moc"
