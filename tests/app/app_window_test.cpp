// The Tessel window in its states (empty, ready, converting, converted with missing samples,
// failed, with notes): texts, enabled controls, sorting, selection, renaming, removing, drops,
// the "Open in Live" control, the keyboard, screen readers, contrast, details and Stop.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRawFont>
#include <QSettings>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

#include "live/live_apps.h"
#include "live/open_set.h"
#include "preset_tree.h"
#include "runner/event.h"
#include "ui/choose_output.h"
#include "ui/contrast.h"
#include "ui/conversion_table.h"
#include "ui/details_pane.h"
#include "ui/main_window.h"
#include "ui/open_in_live_button.h"
#include "ui/palette.h"
#include "ui/path_button.h"
#include "ui/rename_dialog.h"
#include "ui/screenshot_states.h"
#include "ui/sort_header.h"
#include "ui/tabular_text.h"

using namespace tessel::app;

namespace {

class FakeLive final : public LiveEnumerator {
 public:
  explicit FakeLive(QHash<QString, QString> versions) : versions_(std::move(versions)) {}
  QStringList applications(const QString& id) const override {
    return id == QStringLiteral("com.ableton.live") ? versions_.keys() : QStringList();
  }
  std::optional<QString> shortVersion(const QString& location) const override { return versions_.value(location); }

 private:
  QHash<QString, QString> versions_;
};

// A window over a fresh list, with its settings in a temporary file and no converter beside it.
struct Window {
  explicit Window(QHash<QString, QString> liveVersions = {}, const QString& converterPath = {})
      : settings(scratch.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat),
        output(settings),
        runner(converter,
               converterPath.isEmpty() ? scratch.filePath(QStringLiteral("absent/tesselconv")) : converterPath,
               [this] { return output.outputRoot(); }),
        live(std::make_unique<FakeLive>(std::move(liveVersions))),
        window(converter, runner, output, live) {
    window.show();
  }

  template <typename T>
  T* child(const char* name) const {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (!found) qFatal("no child %s", name);
    return found;
  }
  QPushButton* button(const char* name) const { return child<QPushButton>(name); }
  // Clicks Convert with the output folder confirmed, as if the folder dialog was accepted.
  void convert() {
    window.setOutputChooser([] { return true; });
    button("convertButton")->click();
  }
  QTableView* table() const { return child<QTableView>("table"); }
  QString cell(int row, int column, int role = Qt::DisplayRole) const {
    return table()->model()->index(row, column).data(role).toString();
  }
  QStringList column(int column) const {
    QStringList texts;
    for (int r = 0; r < table()->model()->rowCount(); ++r) texts.append(cell(r, column));
    return texts;
  }
  void select(const QList<int>& rows) const {
    table()->clearSelection();
    for (int r : rows)
      table()->selectionModel()->select(table()->model()->index(r, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // Returns the enabled state of the named controls as a string of 1s and 0s.
  QString enabled(const QList<const char*>& names) const {
    QString flags;
    for (const char* name : names) flags += button(name)->isEnabled() ? u'1' : u'0';
    return flags;
  }

  QTemporaryDir scratch;
  QSettings settings;
  OutputFolder output;
  Converter converter;
  ConversionRunner runner;
  LiveAppCatalog live;
  MainWindow window;
};

// Calls `answer` with the folder dialog once it is up.
void whenDialogShows(std::function<void(QFileDialog*)> answer) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, answer] {
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      poll->stop();
      poll->deleteLater();
      answer(dialog);
    }
  });
  poll->start(10);
}

void drop(QWidget* target, const QStringList& paths) {
  QMimeData data;
  QList<QUrl> urls;
  for (const QString& path : paths) urls.append(QUrl::fromLocalFile(path));
  data.setUrls(urls);
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &dropped);
}

// Writes `script` as an executable stand-in converter in `tree`; returns its path. Asked before a
// run for projects from other presets, it lists none.
QString standInConverter(PresetTree& tree, const char* script) {
  QByteArray text(script);
  text.insert(text.indexOf('\n') + 1, "[ \"$2\" = --existing ] && exit 0\n");
  const QString converter = tree.file(QStringLiteral("bin/tesselconv"), text);
  QFile::setPermissions(converter, QFile::permissions(converter) | QFile::ExeOwner);
  return converter;
}

// A window that listed the `presets` and started converting them with the stand-in converter
// `script`; `finished` records the end of the run.
struct StandInRun {
  StandInRun(const char* script, const QStringList& presets) : w({}, standInConverter(tree, script)) {
    QStringList folders;
    for (const QString& preset : presets) folders.append(tree.preset(preset));
    w.converter.add(folders);
    w.convert();
  }
  PresetTree tree;
  Window w;
  QSignalSpy finished{&w.runner, &ConversionRunner::finished};
};

const QList<const char*> kControls{"addButton",    "convertButton", "folderButton", "renameButton",
                                   "removeButton", "showButton",    "clearButton"};

}  // namespace

class WindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { applyDarkTheme(*qApp); }

  void statesShowTheirTextsAndControls_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QString>("convertLabel");
    QTest::addColumn<QString>("controls");  // enabled flags of kControls, nothing selected
    QTest::addColumn<bool>("spinner");
    QTest::newRow("empty") << "empty"
                           << "Blackbox presets to Ableton Live sets"
                           << "Convert\u2026"
                           << "1010011" << false;
    QTest::newRow("ready") << "ready"
                           << "3 presets"
                           << "Convert 3 presets\u2026"
                           << "1110011" << false;
    QTest::newRow("converting") << "converting"
                                << "Converting 2 of 3\u2026"
                                << "Stop"
                                << "0100010" << true;
    QTest::newRow("missing") << "missing"
                             << "3 presets: 2 converted, 1 with missing samples"
                             << "Convert\u2026"
                             << "1110011" << false;
    QTest::newRow("failed") << "failed"
                            << "3 presets: 1 converted, 1 with missing samples, 1 failed"
                            << "Convert 2 presets\u2026"
                            << "1110011" << false;
  }
  void statesShowTheirTextsAndControls() {
    QFETCH(QString, state);
    QFETCH(QString, subtitle);
    QFETCH(QString, convertLabel);
    QFETCH(QString, controls);
    QFETCH(bool, spinner);
    Window w;
    QVERIFY(stageState(state, w.converter));
    QCOMPARE(w.child<QLabel>("subtitle")->text(), subtitle);
    QCOMPARE(w.button("convertButton")->text(), convertLabel);
    QCOMPARE(w.enabled(kControls), controls);
    QCOMPARE(w.child<QWidget>("spinner")->isVisible(), spinner);
    const bool empty = state == QStringLiteral("empty");
    QCOMPARE(w.child<QWidget>("emptyState")->isVisible(), empty);
    QCOMPARE(w.table()->isVisible(), !empty);
    QCOMPARE(w.child<PathButton>("folderButton")->path(),
             QDir::toNativeSeparators(OutputFolder::displayForm(OutputFolder::defaultOutput(), QDir::homePath())));
  }

  // Ready rows, failed ones and those with missing samples are converted; "missing" has one of
  // those, "failed" one failed and one with missing samples.
  void convertButtonCountsReadyAndFailedRows_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("renamed");  // leading rows turned back to ready
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("nothing but converted rows") << "missing" << -1 << "Convert\u2026" << false;
    QTest::newRow("missing samples only") << "missing" << 0 << "Convert\u2026" << true;
    QTest::newRow("missing samples and one ready") << "missing" << 1 << "Convert 2 presets\u2026" << true;
    QTest::newRow("the missing row renamed") << "missing" << 2 << "Convert 2 presets\u2026" << true;
    QTest::newRow("failed and missing") << "failed" << 0 << "Convert 2 presets\u2026" << true;
    QTest::newRow("failed, missing and ready") << "failed" << 1 << "Convert 3 presets\u2026" << true;
  }
  void convertButtonCountsReadyAndFailedRows() {
    QFETCH(QString, state);
    QFETCH(int, renamed);
    QFETCH(QString, label);
    QFETCH(bool, enabled);
    Window w;
    stageState(state, w.converter);
    if (renamed < 0)
      w.converter.storeRow([&] {  // the missing samples found, and the row converted
        Row row = w.converter.rows()[1];
        row.status = Status::done;
        return row;
      }());
    for (int i = 0; i < renamed; ++i) w.converter.rename(w.converter.rows()[i].id, QString());
    QCOMPARE(w.button("convertButton")->text(), label);
    QCOMPARE(w.button("convertButton")->isEnabled(), enabled);
  }

  void cellsShowResultsOnlyForConvertedRows() {
    Window w;
    stageState(QStringLiteral("failed"), w.converter);
    w.converter.rename(QStringLiteral("Dusty Breaks"), QStringLiteral("  Dust  "));  // back to ready
    using M = Converter;
    QCOMPARE(w.column(M::statusColumn), (QStringList{"Ready", "Missing samples", "Failed"}));
    QCOMPARE(w.column(M::presetColumn), (QStringList{"Dust", "Glass Keys", "Tape Choir"}));
    QCOMPARE(w.column(M::padsColumn), (QStringList{"", "9", ""}));
    QCOMPARE(w.column(M::scenesColumn), (QStringList{"", "2", ""}));
    QCOMPARE(w.column(M::bpmColumn), (QStringList{"", "120.5", ""}));
    QCOMPARE(w.column(M::missingColumn), (QStringList{"", "2", ""}));
    QCOMPARE(w.cell(0, M::presetColumn, Qt::ToolTipRole),
             QStringLiteral("Dust\nBlackbox preset: Dusty Breaks\n") +
                 QDir::toNativeSeparators(QStringLiteral("/Volumes/BLACKBOX/Presets/Dusty Breaks")));
    QCOMPARE(w.cell(1, M::presetColumn, Qt::ToolTipRole),
             QStringLiteral("Glass Keys\n") +
                 QDir::toNativeSeparators(QStringLiteral("/Volumes/BLACKBOX/Presets/Glass Keys")));
    QCOMPARE(w.cell(0, M::statusColumn, Qt::ToolTipRole), QString());
    QCOMPARE(w.cell(1, M::statusColumn, Qt::ToolTipRole),
             QStringLiteral("2 missing sample(s), 1 silent track(s). Use Pack on the Blackbox, then convert again."));
    QCOMPARE(w.cell(2, M::statusColumn, Qt::ToolTipRole), QStringLiteral("preset.xml: no element document"));
    QCOMPARE(w.table()->model()->index(2, M::statusColumn).data(M::toneRole).toInt(), int(Status::failed));
    QVERIFY(!w.table()->indexWidget(w.table()->model()->index(0, M::openColumn)));
    QVERIFY(w.table()->indexWidget(w.table()->model()->index(1, M::openColumn)));
    QVERIFY(!w.table()->indexWidget(w.table()->model()->index(2, M::openColumn)));
  }

  void openInLiveControlFollowsInstalledVersions_data() {
    QTest::addColumn<int>("installed");
    QTest::addColumn<QString>("help");
    QTest::addColumn<QStringList>("menu");
    QTest::newRow("none") << 0 << "Ableton Live 11 or later is needed to open this set." << QStringList{};
    QTest::newRow("one") << 1 << "Opens in Ableton Live 12 Suite 12.1.5" << QStringList{};
    QTest::newRow("two") << 2 << "Opens in Ableton Live 12 Suite. Click the arrow to pick another version."
                         << QStringList{"Ableton Live 12 Suite (12.1.5)", "Ableton Live 11 Suite (11.3.13)"};
  }
  void openInLiveControlFollowsInstalledVersions() {
    QFETCH(int, installed);
    QFETCH(QString, help);
    QFETCH(QStringList, menu);
    QHash<QString, QString> versions;
    if (installed >= 1) versions.insert(QStringLiteral("/A/Ableton Live 12 Suite.app"), QStringLiteral("12.1.5"));
    if (installed >= 2) versions.insert(QStringLiteral("/A/Ableton Live 11 Suite.app"), QStringLiteral("11.3.13"));
    Window w(versions);
    stageState(QStringLiteral("missing"), w.converter);
    QTRY_VERIFY(w.live.isReady());  // looked up in the background; the controls are made again then
    const auto buttons = w.table()->findChildren<OpenInLiveButton*>();
    QCOMPARE(buttons.size(), 3);
    OpenInLiveButton* button = buttons.first();
    QCOMPARE(button->text(), QStringLiteral("Open in Live"));
    QCOMPARE(button->toolTip(), help);
    QVERIFY(button->isEnabled());
    QCOMPARE(button->popupMode() == QToolButton::MenuButtonPopup, !menu.isEmpty());
    QStringList items;
    if (button->menu())
      for (QAction* action : button->menu()->actions()) items.append(action->text());
    QCOMPARE(items, menu);
  }

  void selectionEnablesRenameAndRemove() {
    Window w;
    stageState(QStringLiteral("failed"), w.converter);
    w.select({1});
    QCOMPARE(w.enabled({"renameButton", "removeButton"}), QStringLiteral("11"));
    w.select({0, 2});
    QCOMPARE(w.enabled({"renameButton", "removeButton"}), QStringLiteral("01"));
    QTest::keyClick(w.table(), Qt::Key_Delete);
    QCOMPARE(w.column(Converter::presetColumn), QStringList{"Glass Keys"});
    QCOMPARE(w.window.selectedIds(), QSet<QString>{QStringLiteral("Glass Keys")});  // the next row carries on
  }

  void deletingWhileConvertingOnlyClearsTheSelection() {
    Window w;
    stageState(QStringLiteral("converting"), w.converter);
    w.select({0});
    QTest::keyClick(w.table(), Qt::Key_Delete);
    QCOMPARE(w.converter.rows().size(), 3);
    QVERIFY(w.window.selectedIds().isEmpty());
  }

  void contextMenuOffersWhatTheRowsAllow() {
    Window w;
    stageState(QStringLiteral("failed"), w.converter);
    const auto texts = [&](const QPoint& at) {
      std::unique_ptr<QMenu> menu(w.window.table()->contextMenuAt(at));
      QStringList result;
      for (QAction* action : menu->actions()) result.append(action->text());
      return result;
    };
    const auto rowPoint = [&](int row) { return w.table()->visualRect(w.table()->model()->index(row, 1)).center(); };
    QCOMPARE(texts(rowPoint(0)),
             (QStringList{"Open in Live", revealText(runningDesktop()), "Rename\u2026", "Remove from list"}));
    w.select({2});
    QCOMPARE(texts(rowPoint(2)), (QStringList{"Rename\u2026", "Remove from list"}));
    w.select({0, 1, 2});
    QCOMPARE(texts(rowPoint(1)), QStringList{"Remove 3 presets"});

    // On empty space: only removal, which removes nothing and clears the selection.
    std::unique_ptr<QMenu> menu(w.window.table()->contextMenuAt(QPoint(5, w.table()->viewport()->height() - 5)));
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions().first()->text(), QStringLiteral("Remove from list"));
    menu->actions().first()->trigger();
    QCOMPARE(w.converter.rows().size(), 3);
    QVERIFY(w.window.selectedIds().isEmpty());
  }

  // The output folder button at the default and the minimum window size, with short and long paths.
  void saveToButtonElidesTheMiddleAndKeepsItsSymbol_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("elided");
    const QString home = QDir::homePath() + QStringLiteral("/Music/Tessel");
    const QString deep = QStringLiteral("/Volumes/Studio Archive/Projects/Live Sets 2024");
    const QString deeper = deep + QStringLiteral("/From the first card/Autumn sessions and more/Sets");
    for (const QSize size : {QSize(860, 540), QSize(720, 440)}) {
      const QString at = QStringLiteral("%1x%2 ").arg(size.width()).arg(size.height());
      QTest::newRow(qPrintable(at + "home")) << size << home << false;
      QTest::newRow(qPrintable(at + "deep")) << size << deep << (size.width() < 860);
      QTest::newRow(qPrintable(at + "deeper")) << size << deeper << true;
    }
  }
  void saveToButtonElidesTheMiddleAndKeepsItsSymbol() {
    QFETCH(QSize, size);
    QFETCH(QString, path);
    QFETCH(bool, elided);
    Window w;
    w.output.store(path);
    stageState(QStringLiteral("failed"), w.converter);
    w.window.resize(size);
    QTRY_COMPARE(w.window.size(), size);
    auto* button = w.child<PathButton>("folderButton");
    QTest::qWait(50);  // the layout follows the new path through posted events
    const QString shown = QDir::toNativeSeparators(OutputFolder::displayForm(path, QDir::homePath()));
    const QString text = button->text();
    QCOMPARE(button->path(), shown);
    QCOMPARE(text.contains(QChar(0x2026)), elided);
    if (elided) {
      QVERIFY2(text.startsWith(shown.left(4)) && text.endsWith(shown.right(4)), qPrintable(text));
    } else {
      QCOMPARE(text, shown);
    }
    QVERIFY(!button->icon().isNull());
    const int chrome = button->sizeHint().width() - button->fontMetrics().horizontalAdvance(shown);
    QVERIFY(chrome >= button->iconSize().width());
    QVERIFY(chrome + button->fontMetrics().horizontalAdvance(text) <= button->width());
    // Cut short or not, its help and its name for screen readers give the whole path.
    const QString saveTo = QStringLiteral("Save to ") + QDir::toNativeSeparators(path);
    QCOMPARE(button->accessibleName(), saveTo);
    QVERIFY(button->toolTip().startsWith(saveTo + u'\n'));
    QVERIFY(button->geometry().right() < w.button("renameButton")->geometry().left());
  }

  void sortArrowNeverCoversATitle_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("order");
    for (int c = Converter::statusColumn; c <= Converter::missingColumn; ++c)
      for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder})
        QTest::addRow("column %d, %s", c, order == Qt::AscendingOrder ? "ascending" : "descending") << c << int(order);
  }
  void sortArrowNeverCoversATitle() {
    QFETCH(int, column);
    QFETCH(int, order);
    Window w;
    stageState(QStringLiteral("missing"), w.converter);
    w.window.resize(w.window.minimumSize());
    QTRY_COMPARE(w.window.size(), w.window.minimumSize());
    auto* header = qobject_cast<SortHeader*>(w.table()->horizontalHeader());
    QVERIFY(header);
    header->setSortIndicator(column, Qt::SortOrder(order));
    const QRect section(header->sectionViewportPosition(column), 0, header->sectionSize(column), header->height());
    const QRect title = header->titleRect(section, column);
    const QRect arrow = header->arrowRect(section, column);
    const QString text = w.table()->model()->headerData(column, Qt::Horizontal).toString();
    QCOMPARE(title.width(), header->fontMetrics().horizontalAdvance(text));  // whole, not elided
    QVERIFY(!arrow.isEmpty());
    QVERIFY(!arrow.intersects(title));
    QVERIFY(section.contains(arrow) && section.contains(title));
    const bool right = column >= Converter::padsColumn;
    QCOMPARE(arrow.right() < title.left(), right);  // beside the title, away from its alignment
  }

  void rowsHaveNoStripes() {
    Window w;
    stageState(QStringLiteral("ready"), w.converter);
    QVERIFY(!w.table()->alternatingRowColors());
    const QImage shot = w.window.grab().toImage();
    for (int r = 0; r < 3; ++r) {
      const QPoint inRow(w.table()->viewport()->width() - 4, w.table()->rowViewportPosition(r) + 4);
      const QPoint at = w.table()->viewport()->mapTo(&w.window, inRow) * shot.devicePixelRatio();
      QCOMPARE(shot.pixelColor(at).rgb(), panelGrey().rgb());
    }
  }

  // Deleting and "Remove from list" make the next row current; a click on empty space leaves no current row.
  void removingKeepsTheKeyboardPlace_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("current");
    QTest::newRow("delete key") << "delete" << 2 << "Tape Choir";
    QTest::newRow("remove from list") << "menu" << 2 << "Tape Choir";
    QTest::newRow("click on empty space") << "click" << 3 << "";
  }
  void removingKeepsTheKeyboardPlace() {
    QFETCH(QString, action);
    QFETCH(int, rows);
    QFETCH(QString, current);
    Window w;
    stageState(QStringLiteral("failed"), w.converter);
    const QPoint second = w.table()->visualRect(w.table()->model()->index(1, 1)).center();
    QTest::mouseClick(w.table()->viewport(), Qt::LeftButton, {}, second);
    QVERIFY(w.table()->currentIndex().isValid());
    if (action == QStringLiteral("delete")) {
      QTest::keyClick(w.table(), Qt::Key_Delete);
    } else if (action == QStringLiteral("menu")) {
      std::unique_ptr<QMenu> menu(w.window.table()->contextMenuAt(second));
      menu->actions().last()->trigger();
    } else {
      QTest::mouseClick(w.table()->viewport(), Qt::LeftButton, {}, QPoint(5, w.table()->viewport()->height() - 5));
    }
    QCOMPARE(w.converter.rows().size(), rows);
    QCOMPARE(w.table()->currentIndex().data(Converter::idRole).toString(), current);
    QCOMPARE(w.window.selectedIds().size(), current.isEmpty() ? 0 : 1);
  }

  // Shaped with "tnum" requested: the right glyphs, and every string of digits of one length as wide.
  // (The fonts of this test machine have tabular digits already; the figures hold either way.)
  void numbersAreShapedWithTabularFigures() {
    const QFont font = textFont(TextStyle::body);
    const ShapedText ones = shapeTabular(font, QStringLiteral("111"));
    const ShapedText eights = shapeTabular(font, QStringLiteral("888"));
    const ShapedText tempo = shapeTabular(font, QStringLiteral("120.5"));
    QCOMPARE(ones.glyphs.glyphIndexes(), QRawFont::fromFont(font).glyphIndexesForString(QStringLiteral("111")));
    QVERIFY(ones.width > 0);
    QCOMPARE(ones.width, eights.width);
    QCOMPARE(tempo.glyphs.positions().size(), 5);
    QVERIFY(tempo.glyphs.positions()[4].x() > tempo.glyphs.positions()[3].x());
    QCOMPARE(shapeTabular(font, QString()).glyphs.glyphIndexes().size(), 0);
  }

  void revealActionUsesThePlatformsWord() {
    QCOMPARE(revealText(Desktop::macos), QStringLiteral("Show in Finder"));
    QCOMPARE(revealText(Desktop::windows), QStringLiteral("Show in Explorer"));
    QCOMPARE(revealText(Desktop::other), QStringLiteral("Show in Folder"));
#ifdef Q_OS_WIN
    QCOMPARE(runningDesktop(), Desktop::windows);
#elif defined(Q_OS_MACOS)
    QCOMPARE(runningDesktop(), Desktop::macos);
#else
    QCOMPARE(runningDesktop(), Desktop::other);
#endif
    Window w;  // this desktop, in the footer and the context menu (checked above)
    QCOMPARE(w.button("showButton")->text(), revealText(runningDesktop()));
  }

  void headerClicksSortTheListAndKeepTheSelection() {
    Window w;
    stageState(QStringLiteral("failed"), w.converter);
    Row converting;
    converting.id = QStringLiteral("Busy");
    converting.status = Status::converting;
    w.converter.storeRow(converting);
    w.converter.rename(QStringLiteral("Dusty Breaks"), QString());  // ready
    w.converter.storeRow([&] {
      Row done = w.converter.rows()[1];
      done.id = QStringLiteral("Clean");
      done.status = Status::done;
      done.missing = 0;
      return done;
    }());
    w.select({2});  // Tape Choir
    QHeaderView* header = w.table()->horizontalHeader();
    const auto click = [&](int column) {
      QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                        QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };
    // Status is the first key already: the first click reverses it, the second sorts ascending.
    click(Converter::statusColumn);
    click(Converter::statusColumn);
    QCOMPARE(w.column(Converter::statusColumn),
             (QStringList{"Ready", "Converting\u2026", "Failed", "Missing samples", "Converted"}));
    QCOMPARE(w.window.selectedIds(), QSet<QString>{QStringLiteral("Tape Choir")});
    QCOMPARE(header->sortIndicatorSection(), int(Converter::statusColumn));
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    click(Converter::presetColumn);
    QCOMPARE(w.column(Converter::presetColumn).first(), QStringLiteral("Busy"));
    click(Converter::openColumn);  // not sortable: the indicator stays
    QCOMPARE(header->sortIndicatorSection(), int(Converter::presetColumn));
  }

  void cancellingTheFolderDialogStartsNothing() {
    Window w;
    stageState(QStringLiteral("ready"), w.converter);
    w.window.setOutputChooser([] { return false; });
    w.button("convertButton")->click();
    QCOMPARE(w.converter.readyCount(), 3);
    QCOMPARE(w.converter.notice(), std::nullopt);
    // Confirming goes on to the runner, which finds no converter beside the test.
    w.convert();
    QCOMPARE(w.child<QLabel>("footerNotice")->text(), QStringLiteral("The converter is missing from the app."));
    QVERIFY(w.child<QLabel>("footerNotice")->isVisible());
  }

  void aRunLocksTheControlsUntilTheConverterEnds() {
#ifdef Q_OS_WIN
    QSKIP("the stand-in converter is a POSIX shell script");
#endif
    StandInRun run(
        "#!/bin/sh\n"
        "echo '{\"name\":\"Kit\",\"status\":\"converting\"}'\n"
        "sleep 0.3\n"
        "echo '{\"missing\":0,\"name\":\"Kit\",\"no_sound\":[],\"ok\":true,\"out\":\"/o/Kit.als\",\"pads\":16,"
        "\"scenes\":4,\"tempo\":\"120\"}'\n",
        {"Kit"});
    Window& w = run.w;
    QVERIFY(w.converter.running());
    QCOMPARE(w.enabled(kControls), QStringLiteral("0100010"));  // the convert button is Stop
    QCOMPARE(w.button("convertButton")->text(), QStringLiteral("Stop"));
    QTRY_COMPARE(w.cell(0, Converter::statusColumn), QStringLiteral("Converting\u2026"));
    QCOMPARE(w.child<QLabel>("subtitle")->text(), QStringLiteral("Converting 1 of 1\u2026"));
    QVERIFY(run.finished.wait(10000));
    QCOMPARE(w.cell(0, Converter::statusColumn), QStringLiteral("Converted"));
    QCOMPARE(w.child<QLabel>("subtitle")->text(), QStringLiteral("1 preset: 1 converted"));
    QCOMPARE(w.enabled(kControls), QStringLiteral("1010011"));
    QVERIFY(!w.child<QWidget>("spinner")->isVisible());
    QVERIFY(w.table()->indexWidget(w.table()->model()->index(0, Converter::openColumn)));
  }

  void aCrashedConverterUnlocksTheWindow() {
#ifdef Q_OS_WIN
    QSKIP("the stand-in converter is a POSIX shell script");
#endif
    StandInRun run(
        "#!/bin/sh\n"
        "echo '{\"name\":\"One\",\"status\":\"converting\"}'\n"
        "kill -SEGV $$\n",
        {"One", "Two"});
    Window& w = run.w;
    QVERIFY(run.finished.wait(10000));
    QCOMPARE(w.column(Converter::statusColumn), (QStringList{"Failed", "Failed"}));
    QCOMPARE(w.cell(1, Converter::statusColumn, Qt::ToolTipRole),
             QStringLiteral("The converter stopped unexpectedly (signal 11)."));
    QCOMPARE(w.child<QLabel>("subtitle")->text(), QStringLiteral("2 presets: 2 failed"));
    QVERIFY(!w.child<QWidget>("spinner")->isVisible());
    QCOMPARE(w.button("convertButton")->text(), QStringLiteral("Convert 2 presets\u2026"));
    QCOMPARE(w.enabled(kControls), QStringLiteral("1110011"));
  }

  void renamingAConvertedRowQueuesItAgain() {
    Window w;
    stageState(QStringLiteral("missing"), w.converter);
    w.window.startRename(QStringLiteral("Glass Keys"));
    auto* dialog = w.window.findChild<RenameDialog*>(QStringLiteral("renameDialog"));
    QVERIFY(dialog);
    QCOMPARE(dialog->text(), QStringLiteral("Night Drive"));
    dialog->findChild<QLineEdit*>(QStringLiteral("renameField"))->setText(QStringLiteral(" Late Drive "));
    dialog->accept();
    QCOMPARE(w.cell(1, Converter::presetColumn), QStringLiteral("Late Drive"));
    QCOMPARE(w.cell(1, Converter::statusColumn), QStringLiteral("Ready"));
    QCOMPARE(w.button("convertButton")->text(), QStringLiteral("Convert\u2026"));
    QVERIFY(w.button("convertButton")->isEnabled());
    QVERIFY(!w.table()->indexWidget(w.table()->model()->index(1, Converter::openColumn)));

    w.window.startRename(QStringLiteral("Tape Choir"));
    dialog = w.window.findChild<RenameDialog*>(QStringLiteral("renameDialog"));
    dialog->reject();  // cancelling changes nothing
    QCOMPARE(w.cell(2, Converter::statusColumn), QStringLiteral("Converted"));
  }

  void droppedFoldersAreAdded() {
    PresetTree tree;
    const QString one = tree.preset(QStringLiteral("One"));
    const QString two = tree.preset(QStringLiteral("Card/Presets/Two"));
    const QString nothing = tree.folder(QStringLiteral("Nothing"));
    const QString text = tree.file(QStringLiteral("notes.txt"), "x");
    Window w;
    drop(&w.window, {text});
    QCOMPARE(w.child<QLabel>("emptyNotice")->text(),
             QStringLiteral("No Blackbox preset found (drop a folder that contains preset.xml)."));
    QVERIFY(w.child<QLabel>("emptyNotice")->isVisible());
    drop(&w.window, {one, nothing, tree.root() + QStringLiteral("/Card")});
    QCOMPARE(w.column(Converter::presetColumn), (QStringList{"One", "Two"}));
    QVERIFY(!w.child<QLabel>("footerNotice")->isVisible());
  }

  void outputDialogStoresOnlyAConfirmedFolder() {
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    OutputFolder output(settings);
    const QString current = dir.filePath(QStringLiteral("current/Tessel"));
    output.store(current);

    QString openedIn;
    QString message;
    QColor background;
    whenDialogShows([&](QFileDialog* dialog) {
      openedIn = dialog->directory().absolutePath();
      if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("dialogMessage")); label && label->isVisible())
        message = label->text();
      background = dialog->palette().color(QPalette::Window);
      dialog->reject();
    });
    QVERIFY(!chooseOutput(nullptr, output));
    QCOMPARE(output.outputRoot(), current);
    QVERIFY(QFileInfo(current).isDir());  // made so the dialog could open inside it
    QCOMPARE(openedIn, current);
    QVERIFY(!usesNativeFileDialogs());  // here: Qt's own dialog, with the message inside it
    QCOMPARE(message, QStringLiteral("Choose where Tessel saves the Live sets."));
    QCOMPARE(background, panelGrey());

    const QString chosen = QDir(dir.path()).absolutePath();
    QString confirm;
    whenDialogShows([&](QFileDialog* dialog) {
      confirm = dialog->labelText(QFileDialog::Accept);
      dialog->setDirectory(chosen);             // with nothing selected inside, the folder shown is the choice
      static_cast<QDialog*>(dialog)->accept();  // QFileDialog's own accept() is protected
    });
    QVERIFY(chooseOutput(nullptr, output));
    QCOMPARE(confirm, QStringLiteral("Save Here"));
    QCOMPARE(output.outputRoot(), chosen);
  }

  // Tab goes through the controls in reading order, over the table as one stop, never through its cells.
  void tabVisitsTheControlsInReadingOrder() {
    Window w;
    stageState(QStringLiteral("failed"), w.converter);
    w.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.button("addButton")->setFocus(Qt::TabFocusReason);
    QStringList visited;
    for (int i = 0; i < 9; ++i) {
      visited.append(QApplication::focusWidget()->objectName());
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // Coming in, the table makes its first row current, a converted one, whose "Open in Live" follows
    // the details; Rename… and Remove are disabled with nothing selected, so Tab passes them by.
    QCOMPARE(visited, (QStringList{"addButton", "convertButton", "table", "details", "openCurrentButton",
                                   "folderButton", "showButton", "clearButton", "drumPadsChoice"}));
    w.table()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.table(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("convertButton"));
    // A converted row made current brings its "Open in Live" into the order, after the details.
    w.table()->setCurrentIndex(w.table()->model()->index(0, 0));
    w.child<QWidget>("details")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("openCurrentButton"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("folderButton"));
  }

  void arrowsMoveInTheTableAndTheMenuKeysOpenTheRowMenu_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
  }
  void arrowsMoveInTheTableAndTheMenuKeysOpenTheRowMenu() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Window w;
    stageState(QStringLiteral("failed"), w.converter);
    w.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.table()->setFocus(Qt::TabFocusReason);
    QCOMPARE(w.table()->currentIndex().row(), 0);  // Tab into the table makes a row current
    QTest::keyClick(w.table(), Qt::Key_Down);
    QTest::keyClick(w.table(), Qt::Key_Up);
    QTest::keyClick(w.table(), Qt::Key_Down);
    QCOMPARE(w.table()->currentIndex().row(), 1);
    QCOMPARE(w.window.selectedIds(), QSet<QString>{QStringLiteral("Glass Keys")});
    QTest::keyClick(w.table(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(QApplication::activePopupWidget());
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QStringList texts;
    for (QAction* action : menu->actions()) texts.append(action->text());
    QCOMPARE(texts, (QStringList{"Open in Live", revealText(runningDesktop()), "Rename\u2026", "Remove from list"}));
    menu->close();
  }

  void openInLiveOffersTheVersionsAsASubmenu() {
    Window w({{QStringLiteral("/A/Ableton Live 12 Suite.app"), QStringLiteral("12.1.5")},
              {QStringLiteral("/A/Ableton Live 11 Suite.app"), QStringLiteral("11.3.13")}});
    stageState(QStringLiteral("missing"), w.converter);
    QTRY_VERIFY(w.live.isReady());
    w.select({0});
    std::unique_ptr<QMenu> menu(w.window.table()->contextMenuForSelection());
    QMenu* versions = menu->actions().first()->menu();
    QVERIFY(versions);
    QCOMPARE(menu->actions().first()->text(), QStringLiteral("Open in Live"));
    QStringList items;
    for (QAction* action : versions->actions()) items.append(action->text());
    QCOMPARE(items, (QStringList{"Ableton Live 12 Suite (12.1.5)", "Ableton Live 11 Suite (11.3.13)"}));
  }

  // Ctrl+O opens the current row's set; when that cannot happen the notice says why, in one line.
  void openingThatFailsSaysSo_data() {
    QTest::addColumn<bool>("setExists");
    QTest::addColumn<QString>("notice");
    QTest::newRow("the set was moved away")
        << false << "Could not open \u201cDusty Breaks.als\u201d: the set is no longer where it was saved.";
    // Nothing here opens sets: no Live, and no desktop services on the offscreen platform.
    QTest::newRow("nothing opens sets")
        << true << "Could not open \u201cDusty Breaks.als\u201d: no Ableton Live 11 or later was found.";
  }
  void openingThatFailsSaysSo() {
    QFETCH(bool, setExists);
    QFETCH(QString, notice);
    Window w;
    stageState(QStringLiteral("failed"), w.converter);
    if (setExists) {
      Row row = w.converter.rows()[0];
      row.out = w.scratch.filePath(QStringLiteral("Dusty Breaks.als"));
      QFile set(*row.out);
      QVERIFY(set.open(QIODevice::WriteOnly));
      w.converter.storeRow(row);
    }
    w.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.table()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.table(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(w.converter.notice().value_or(QString()), notice);
    QVERIFY(w.child<QLabel>("footerNotice")->isVisible());
    QVERIFY(!notice.contains(u'\n'));
  }

  void showingInTheFileManagerThatFailsSaysSo_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("notice");
    QTest::newRow("the footer's button, the folder not made yet")
        << "footer"
        << "Could not open \u201c/no/such/folder\u201d: the folder does not exist yet or cannot be shown.";
    QTest::newRow("a row's menu, the set moved away")
        << "menu"
        << "Could not show \u201c/Music/Tessel/Dusty Breaks Project/Dusty Breaks.als\u201d in the file manager.";
  }
  void showingInTheFileManagerThatFailsSaysSo() {
    QFETCH(QString, from);
    QFETCH(QString, notice);
    Window w;
    stageState(QStringLiteral("failed"), w.converter);
    w.output.store(QStringLiteral("/no/such/folder"));
    if (from == QStringLiteral("footer")) {
      w.button("showButton")->click();
    } else {
      std::unique_ptr<QMenu> menu(
          w.window.table()->contextMenuAt(w.table()->visualRect(w.table()->model()->index(0, 1)).center()));
      menu->actions().at(1)->trigger();  // Show in Folder / Explorer
    }
    QCOMPARE(w.converter.notice().value_or(QString()), QDir::toNativeSeparators(notice));
    QVERIFY(w.child<QLabel>("footerNotice")->isVisible());
  }

  // What a screen reader finds: names for every control and the table, each status cell's full help
  // text as its description, the Open buttons with their press action, and the details area.
  void screenReadersGetNamesDescriptionsAndActions() {
    Window w;
    stageState(QStringLiteral("notes"), w.converter);
    QTRY_VERIFY(w.live.isReady());
    for (const char* name : kControls) {
      QAccessibleInterface* control = QAccessible::queryAccessibleInterface(w.button(name));
      QVERIFY2(!control->text(QAccessible::Name).isEmpty(), name);
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(w.button("convertButton"))->text(QAccessible::Name),
             QStringLiteral("Convert 2 presets\u2026"));

    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(w.table());
    QCOMPARE(table->text(QAccessible::Name), QStringLiteral("Presets"));
    QAccessibleTableInterface* cells = table->tableInterface();
    QVERIFY(cells);
    QCOMPARE(cells->cellAt(0, Converter::statusColumn)->text(QAccessible::Name),
             QStringLiteral("Converted \u00b7 2 notes"));
    QCOMPARE(cells->cellAt(0, Converter::statusColumn)->text(QAccessible::Description),
             QStringLiteral("A3: gain +40 dB is above Live's +36 dB; set to +36 dB\n"
                            "reverb settings are not carried over; the Reverb return keeps Live's defaults"));
    QCOMPARE(cells->cellAt(2, Converter::statusColumn)->text(QAccessible::Description),
             QStringLiteral("preset.xml: no element document"));
    QCOMPARE(cells->cellAt(0, Converter::openColumn)->text(QAccessible::Name), QStringLiteral("Open in Live"));
    QCOMPARE(cells->cellAt(0, Converter::openColumn)->text(QAccessible::Description),
             QStringLiteral("Opens \u201cDusty Breaks\u201d in Ableton Live"));
    QStringList headers;
    for (int i = 0; i < table->childCount(); ++i)
      if (QAccessibleInterface* child = table->child(i); child->role() == QAccessible::ColumnHeader)
        headers.append(child->text(QAccessible::Name));
    QCOMPARE(headers, (QStringList{"Status", "Preset", "Pads", "Scenes", "BPM", "Missing", "Open in Live"}));

    const auto buttons = w.table()->findChildren<OpenInLiveButton*>();
    QCOMPARE(buttons.size(), 2);
    // The buttons in the cells are not in the tree a screen reader walks (a table shows it cells);
    // the current row's "Open in Live" beside the details is, with its press action.
    std::function<QAccessibleInterface*(QAccessibleInterface*)> find = [&](QAccessibleInterface* node) {
      if (!node) return static_cast<QAccessibleInterface*>(nullptr);
      if (node->object() && node->object()->objectName() == QStringLiteral("openCurrentButton")) return node;
      for (int i = 0; i < node->childCount(); ++i)
        if (QAccessibleInterface* found = find(node->child(i))) return found;
      return static_cast<QAccessibleInterface*>(nullptr);
    };
    w.table()->setCurrentIndex(w.table()->model()->index(0, 0));
    QAccessibleInterface* current = find(QAccessible::queryAccessibleInterface(&w.window));
    QVERIFY(current);
    QCOMPARE(current->text(QAccessible::Name), QStringLiteral("Open Dusty Breaks in Live"));
    QVERIFY(current->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    QAccessibleInterface* open = QAccessible::queryAccessibleInterface(buttons.first());
    QCOMPARE(open->text(QAccessible::Name), QStringLiteral("Open Dusty Breaks in Live"));
    QVERIFY(open->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    open->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(w.converter.notice().value_or(QString()).startsWith(QStringLiteral("Could not open")));

    w.select({2});
    w.table()->setCurrentIndex(w.table()->model()->index(2, 0));
    QAccessibleInterface* details = QAccessible::queryAccessibleInterface(w.child<DetailsPane>("details"));
    QCOMPARE(details->text(QAccessible::Name), QStringLiteral("Details"));
    QCOMPARE(details->text(QAccessible::Description),
             QStringLiteral("Tape Choir \u2014 Failed\npreset.xml: no element document"));
  }

  void detailsShowTheCurrentRowInFull_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::newRow("no row") << "notes" << -1 << "";
    QTest::newRow("notes, listed in full")
        << "notes" << 0
        << "Dusty Breaks \u2014 Converted \u00b7 2 notes\n\u2022 A3: gain +40 dB is above Live's +36 dB; set to +36 "
           "dB\n"
           "\u2022 reverb settings are not carried over; the Reverb return keeps Live's defaults";
    QTest::newRow("missing samples, with what to do")
        << "notes" << 1
        << "Glass Keys \u2014 Missing samples\n2 missing sample(s), 1 silent track(s). Use Pack on the Blackbox, then "
           "convert again.";
    QTest::newRow("ready") << "ready" << 2 << "Tape Choir \u2014 Ready";
  }
  void detailsShowTheCurrentRowInFull() {
    QFETCH(QString, state);
    QFETCH(int, row);
    QFETCH(QString, text);
    Window w;
    stageState(state, w.converter);
    if (row >= 0) w.table()->setCurrentIndex(w.table()->model()->index(row, 1));
    auto* details = w.child<DetailsPane>("details");
    QCOMPARE(details->toPlainText(), text);
    QVERIFY(details->isVisible());
    // Follows the row as it changes.
    if (row == 0) {
      w.converter.rename(QStringLiteral("Dusty Breaks"), QStringLiteral("Dust"));
      QCOMPARE(details->toPlainText(), QStringLiteral("Dust \u2014 Ready"));
    }
  }

  void everyColourReachesItsContrast_data() {
    QTest::addColumn<QColor>("foreground");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<double>("needed");
    for (const DrawnPair& pair : drawnPairs(qApp->palette()))
      QTest::newRow(qPrintable(pair.what)) << pair.foreground << pair.background << pair.needed;
  }
  void everyColourReachesItsContrast() {
    QFETCH(QColor, foreground);
    QFETCH(QColor, background);
    QFETCH(double, needed);
    const double ratio = contrastRatio(foreground, background);
    QVERIFY2(ratio >= needed,
             qPrintable(QStringLiteral("%1 on %2: %3:1")
                            .arg(foreground.name(QColor::HexArgb), background.name(), QString::number(ratio, 'f', 2))));
  }

  void tooltipsFollowTheDarkPalette() {
    QCOMPARE(QToolTip::palette().color(QPalette::ToolTipBase), tooltipGrey());
    QCOMPARE(QToolTip::palette().color(QPalette::ToolTipText), qApp->palette().color(QPalette::ToolTipText));
  }

  void contrastIsMeasuredAsWcagDefinesIt() {
    QCOMPARE(contrastRatio(Qt::black, Qt::white), 21.0);
    QCOMPARE(contrastRatio(Qt::white, Qt::white), 1.0);
    QCOMPARE(qRound(contrastRatio(QColor(0x77, 0x77, 0x77), Qt::white) * 100), 448);  // the classic near miss
    QCOMPARE(qRound(relativeLuminance(QColor(0xff, 0x45, 0x3a)) * 1000), 258);
    // Half-transparent white over black is the grey it looks like.
    QCOMPARE(qRound(contrastRatio(QColor::fromRgbF(1, 1, 1, 0.5f), Qt::black) * 10),
             qRound(contrastRatio(QColor::fromRgbF(0.5f, 0.5f, 0.5f), Qt::black) * 10));
  }

  // Focus shows: a ring in the accent colour on the focused button, an outline on the current row.
  void focusIsVisible() {
    Window w;
    stageState(QStringLiteral("failed"), w.converter);
    w.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    const auto near = [](const QColor& a, const QColor& b) {
      return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 90;
    };
    for (const char* name : {"showButton", "convertButton"}) {
      QPushButton* button = w.button(name);
      button->setFocus(Qt::TabFocusReason);
      const QImage shot = button->grab().toImage();
      const QColor edge = shot.pixelColor(QPoint(1, shot.height() / 2) * shot.devicePixelRatio());
      QVERIFY2(near(edge, accent()), qPrintable(QString::fromLatin1(name) + u' ' + edge.name()));
    }
    w.table()->setFocus(Qt::TabFocusReason);
    w.table()->setCurrentIndex(w.table()->model()->index(1, 1));
    const QImage table = w.table()->viewport()->grab().toImage();
    const int y = w.table()->rowViewportPosition(1) + w.table()->rowHeight(1) / 2;
    QVERIFY(near(table.pixelColor(QPoint(1, y) * table.devicePixelRatio()), accent()));
    w.button("showButton")->setFocus(Qt::TabFocusReason);  // the outline goes with the focus
    const QImage unfocused = w.table()->viewport()->grab().toImage();
    QVERIFY(!near(unfocused.pixelColor(QPoint(1, y) * unfocused.devicePixelRatio()), accent()));
  }

  // While converting, the convert button is Stop: the converter is asked to end, the preset being
  // converted fails with "Stopped", and the rows not reached stay ready.
  void stopEndsARunFromTheWindow() {
#ifdef Q_OS_WIN
    QSKIP("the stand-in converter is a POSIX shell script");
#endif
    StandInRun run(
        "#!/bin/sh\n"
        "trap 'kill $!; exit 143' TERM\n"
        "echo '{\"index\":0,\"name\":\"One\",\"status\":\"converting\"}'\n"
        "sleep 30 & wait $!\n",
        {"One", "Two"});
    Window& w = run.w;
    QTRY_COMPARE(w.cell(0, Converter::statusColumn), QStringLiteral("Converting\u2026"));
    QCOMPARE(w.button("convertButton")->text(), QStringLiteral("Stop"));
    QVERIFY(w.button("convertButton")->isEnabled());
    QTest::keyClick(&w.window, Qt::Key_Return);  // Return never stops a run
    QVERIFY(w.converter.running());
    w.button("convertButton")->click();
    QCOMPARE(w.button("convertButton")->text(), QStringLiteral("Stopping\u2026"));  // until the converter has ended
    QVERIFY(!w.button("convertButton")->isEnabled());
    QVERIFY(run.finished.wait(10000));
    QCOMPARE(w.column(Converter::statusColumn), (QStringList{"Failed", "Ready"}));
    QCOMPARE(w.cell(0, Converter::statusColumn, Qt::ToolTipRole), QStringLiteral("Stopped"));
    QCOMPARE(w.button("convertButton")->text(), QStringLiteral("Convert 2 presets\u2026"));
  }
};

QTEST_MAIN(WindowTest)
#include "app_window_test.moc"
