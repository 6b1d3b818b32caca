// The Tessel window in its states (empty, ready, converting, converted with missing samples,
// failed, with notes): texts, enabled controls, sorting, selection, renaming, removing, drops,
// the "Open in Live" control, the keyboard, screen readers, contrast, details and Stop.
#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRawFont>
#include <QSettings>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

#include "live/live_apps.h"
#include "live/open_set.h"
#include "preset_tree.h"
#ifdef TESSEL_ACCESSIBILITY_EVENTS
#include "accessibility_on.h"
#endif
#include "model/kit_model.h"
#include "model/notices.h"
#include "runner/event.h"
#include "stand_in_converter.h"
#include "ui/choose_output.h"
#include "ui/contrast.h"
#include "ui/conversion_table.h"
#include "ui/details_pane.h"
#include "ui/header_bar.h"
#include "ui/main_window.h"
#include "ui/open_in_live_button.h"
#include "ui/pad_grid.h"
#include "ui/palette.h"
#include "ui/path_button.h"
#include "ui/rename_dialog.h"
#include "ui/screenshot_states.h"
#include "ui/sort_header.h"
#include "ui/tabular_text.h"
#include "under_wine.h"
#include "window_fixture.h"

using namespace tessel::app;

namespace {

// A window over a fresh list, with its settings in a temporary file and no converter beside it.
struct Window : WindowFixture {
  explicit Window(QHash<QString, QString> liveVersions = {}, const QString& converterPath = {})
      : WindowFixture(converterPath, std::move(liveVersions)) {}

  template <typename T>
  T* child(const char* name) const {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (!found) qFatal("no child %s", name);
    return found;
  }
  QPushButton* button(const char* name) const { return child<QPushButton>(name); }
  // Stages `state` and makes the window the active one, as a user's first click would; returns
  // false when the window manager never activates it.
  [[nodiscard]] bool stageActive(const QString& state) {
    stageState(state, list, run);
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
  }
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

// A window that listed the `presets` and started converting them with a stand-in converter
// playing `steps` (stand_in_converter.h); `finished` records the end of the run.
struct StandInRun {
  StandInRun(const QByteArray& steps, const QStringList& presets) : converter(steps), w({}, converter.path()) {
    QStringList folders;
    for (const QString& preset : presets) folders.append(tree.preset(preset));
    addPresets(w.list, folders);
    w.convert();
  }
  StandInConverter converter;
  PresetTree tree;
  Window w;
  QSignalSpy finished{&w.runner, &ConversionRunner::finished};
};

// Records what a screen reader would be told: every accessibility event of the window, with the
// name and description of the object (or table cell) it is about, as they were when it was sent.
struct AccessibleEvents {
  struct Heard {
    QAccessible::Event type;
    QObject* object;
    QString name;
    QString description;
  };
  AccessibleEvents() {
    heard().clear();
    QAccessible::installUpdateHandler(&record);
  }
  // Returns true when the platform passes events on; the checks of what is heard skip otherwise.
  static bool on() {
#ifdef TESSEL_ACCESSIBILITY_EVENTS
    static const bool active = switchAccessibilityOn();
    return active;
#else
    return false;
#endif
  }
  ~AccessibleEvents() {
    QAccessible::installUpdateHandler(nullptr);
    heard().clear();
  }
  static QList<Heard>& heard() {
    static QList<Heard> events;
    return events;
  }
  static void record(QAccessibleEvent* event) {
    QAccessibleInterface* about = event->accessibleInterface();
    if (about && event->child() >= 0 && about->child(event->child())) about = about->child(event->child());
    heard().append({event->type(), event->object(), about ? about->text(QAccessible::Name) : QString(),
                    about ? about->text(QAccessible::Description) : QString()});
  }
  // Returns the names carried by the events of `type`, in order.
  QStringList names(QAccessible::Event type) const {
    QStringList found;
    for (const Heard& h : heard())
      if (h.type == type) found.append(h.name);
    return found;
  }
  // Returns the events of `type` about `object`.
  QList<Heard> about(QObject* object, QAccessible::Event type) const {
    QList<Heard> found;
    for (const Heard& h : heard())
      if (h.type == type && h.object == object) found.append(h);
    return found;
  }
  void clear() { heard().clear(); }
};

// The colours of a button as the window draws it: its fill (the commonest colour inside), its text
// (the colour inside that stands out most from the fill), its left edge, and the window beside it.
struct DrawnButton {
  DrawnButton(QWidget* window, QWidget* button) {
    const QImage shot = window->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    const QRect area(button->mapTo(window, QPoint(0, 0)) * ratio, button->size() * ratio);
    const QRect inside = area.adjusted(4, 4, -4, -4);
    QHash<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
      for (int x = inside.left(); x <= inside.right(); ++x) ++counts[shot.pixel(x, y)];
    QRgb commonest = 0;
    for (auto entry = counts.cbegin(); entry != counts.cend(); ++entry)
      if (entry.value() > counts.value(commonest)) commonest = entry.key();
    fill = QColor::fromRgb(commonest);
    text = fill;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
      for (int x = inside.left(); x <= inside.right(); ++x)
        if (const QColor c = shot.pixelColor(x, y); contrastRatio(c, fill) > contrastRatio(text, fill)) text = c;
    edge = shot.pixelColor(area.left(), area.center().y());
    outside = shot.pixelColor(area.left() - 2, area.center().y());
  }
  QColor fill, text, edge, outside;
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
    QVERIFY(stageState(state, w.list, w.run));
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

  // A run's progress is said at its first preset and at each further quarter, but never sooner
  // than a few seconds after it was last said, nor at its last preset (the summary follows).
  void progressIsSaidAtSpacedMilestones_data() {
    QTest::addColumn<int>("total");
    QTest::addColumn<qint64>("sinceSaid");  // ms, negative when not yet said
    QTest::addColumn<QString>("said");      // for each preset 1..total: 1 when its start is said
    constexpr qint64 gap = HeaderBar::kProgressGap;
    QTest::newRow("one preset") << 1 << qint64(-1) << "1";
    QTest::newRow("three, slow") << 3 << gap << "110";
    QTest::newRow("three, fast") << 3 << gap - 1 << "100";
    QTest::newRow("eight, slow") << 8 << gap << "11010100";
    QTest::newRow("eight, fast") << 8 << gap - 1 << "10000000";
    QTest::newRow("eight, not said yet") << 8 << qint64(-1) << "11010100";
  }
  void progressIsSaidAtSpacedMilestones() {
    QFETCH(int, total);
    QFETCH(qint64, sinceSaid);
    QFETCH(QString, said);
    QString heard;
    for (int current = 1; current <= total; ++current)
      heard += HeaderBar::isMilestone(current, total, sinceSaid) ? u'1' : u'0';
    QCOMPARE(heard, said);
    QVERIFY(!HeaderBar::isMilestone(0, total, sinceSaid));
    QVERIFY(!HeaderBar::isMilestone(total + 1, total, sinceSaid));
  }

  // Screen readers find the drum pads' choice as the combo box's value and as its text, which
  // follows the choice, all of it selected, and follow the focus into its list.
  void drumPadsChoiceIsReadWithItsValue_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("value");
    QTest::newRow("one Drum Rack") << 0 << "one Drum Rack";
    QTest::newRow("a track each") << 1 << "a track each";
  }
  void drumPadsChoiceIsReadWithItsValue() {
    QFETCH(int, index);
    QFETCH(QString, value);
    Window w;
    auto* choice = w.child<QComboBox>("drumPadsChoice");
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(choice);
    QVERIFY(box);
    QCOMPARE(box->role(), QAccessible::ComboBox);
    QAccessibleTextInterface* text = box->textInterface();
    QVERIFY(text);
    // From the other choice, so that the box's text has to follow.
    choice->setCurrentIndex(1 - index);
    choice->setCurrentIndex(index);
    QCOMPARE(box->text(QAccessible::Value), value);
    QCOMPARE(text->text(0, text->characterCount()), value);
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(std::pair(start, end), std::pair(0, int(value.size())));
    QVERIFY(box->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    // The list the choices pop up in and the box agree that it is the box's child: screen readers
    // take an object its parent does not list for one that is gone.
    QCOMPARE(box->childCount(), 1);
    QAccessibleInterface* list = box->child(0);
    QVERIFY(list);
    QCOMPARE(list->object(), choice->view());
    QCOMPARE(list->parent()->object(), choice);
    QCOMPARE(box->indexOfChild(list), 0);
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
    stageState(state, w.list, w.run);
    if (renamed < 0)
      w.list.storeRow([&] {  // the missing samples found, and the row converted
        Row row = w.list.rows()[1];
        row.status = Status::done;
        return row;
      }());
    for (int i = 0; i < renamed; ++i) w.list.rename(w.list.rows()[i].id, QString());
    QCOMPARE(w.button("convertButton")->text(), label);
    QCOMPARE(w.button("convertButton")->isEnabled(), enabled);
  }

  void cellsShowResultsOnlyForConvertedRows() {
    Window w;
    stageState(QStringLiteral("failed"), w.list, w.run);
    w.list.rename(QStringLiteral("Dusty Breaks"), QStringLiteral("  Dust  "));  // back to ready
    using M = PresetList;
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
             QStringLiteral("2 missing samples, 1 silent track. Use Pack on the Blackbox, then convert again."));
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
    stageState(QStringLiteral("missing"), w.list, w.run);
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
    // The whole button fits its cell, the menu arrow too, at this platform's font.
    const int cell = w.table()->visualRect(w.table()->model()->index(0, PresetList::openColumn)).width();
    QVERIFY2(cell >= button->sizeHint().width() + 8,
             qPrintable(QStringLiteral("%1 px for %2").arg(cell).arg(button->sizeHint().width())));
  }

  void selectionEnablesRenameAndRemove() {
    Window w;
    stageState(QStringLiteral("failed"), w.list, w.run);
    w.select({1});
    QCOMPARE(w.enabled({"renameButton", "removeButton"}), QStringLiteral("11"));
    w.select({0, 2});
    QCOMPARE(w.enabled({"renameButton", "removeButton"}), QStringLiteral("01"));
    QTest::keyClick(w.table(), Qt::Key_Delete);
    QCOMPARE(w.column(PresetList::presetColumn), QStringList{"Glass Keys"});
    QCOMPARE(w.window.selectedIds(), QSet<QString>{QStringLiteral("Glass Keys")});  // the next row carries on
  }

  void deletingWhileConvertingOnlyClearsTheSelection() {
    Window w;
    stageState(QStringLiteral("converting"), w.list, w.run);
    w.select({0});
    QTest::keyClick(w.table(), Qt::Key_Delete);
    QCOMPARE(w.list.rows().size(), 3);
    QVERIFY(w.window.selectedIds().isEmpty());
  }

  void contextMenuOffersWhatTheRowsAllow() {
    Window w;
    stageState(QStringLiteral("failed"), w.list, w.run);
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
    QCOMPARE(w.list.rows().size(), 3);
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
    stageState(QStringLiteral("failed"), w.list, w.run);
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
    QCOMPARE(button->accessibleName(), QDir::toNativeSeparators(path));  // after its label, "Save to"
    QVERIFY(button->toolTip().startsWith(saveTo + u'\n'));
    QVERIFY(button->geometry().right() < w.button("renameButton")->geometry().left());
  }

  void sortArrowNeverCoversATitle_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("order");
    // Every column that sorts, as the column list has them.
    for (int c = 0; c < PresetList::columnCount_; ++c) {
      if (!tableColumn(c)->sort) continue;
      const QByteArray title = tableColumn(c)->titleText().toUtf8();
      for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder})
        QTest::addRow("%s, %s", title.constData(), order == Qt::AscendingOrder ? "ascending" : "descending")
            << c << int(order);
    }
  }
  void sortArrowNeverCoversATitle() {
    QFETCH(int, column);
    QFETCH(int, order);
    Window w;
    stageState(QStringLiteral("missing"), w.list, w.run);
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
    const bool right = tableColumn(column)->isFigure();
    QCOMPARE(arrow.right() < title.left(), right);  // beside the title, away from its alignment
  }

  void rowsHaveNoStripes() {
    Window w;
    stageState(QStringLiteral("ready"), w.list, w.run);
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
    stageState(QStringLiteral("failed"), w.list, w.run);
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
    QCOMPARE(w.list.rows().size(), rows);
    QCOMPARE(w.table()->currentIndex().data(PresetList::idRole).toString(), current);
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
    stageState(QStringLiteral("failed"), w.list, w.run);
    Row converting;
    converting.id = QStringLiteral("Busy");
    converting.status = Status::converting;
    w.list.storeRow(converting);
    w.list.rename(QStringLiteral("Dusty Breaks"), QString());  // ready
    w.list.storeRow([&] {
      Row done = w.list.rows()[1];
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
    click(PresetList::statusColumn);
    click(PresetList::statusColumn);
    QCOMPARE(w.column(PresetList::statusColumn),
             (QStringList{"Ready", "Converting\u2026", "Failed", "Missing samples", "Converted"}));
    QCOMPARE(w.window.selectedIds(), QSet<QString>{QStringLiteral("Tape Choir")});
    QCOMPARE(header->sortIndicatorSection(), int(PresetList::statusColumn));
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    click(PresetList::presetColumn);
    QCOMPARE(w.column(PresetList::presetColumn).first(), QStringLiteral("Busy"));
    click(PresetList::openColumn);  // not sortable: the indicator stays
    QCOMPARE(header->sortIndicatorSection(), int(PresetList::presetColumn));
  }

  void cancellingTheFolderDialogStartsNothing() {
    Window w;
    stageState(QStringLiteral("ready"), w.list, w.run);
    w.window.setOutputChooser([] { return false; });
    w.button("convertButton")->click();
    QCOMPARE(w.list.readyCount(), 3);
    QCOMPARE(w.run.notice(), std::nullopt);
    // Confirming goes on to the runner, which finds no converter beside the test.
    w.convert();
    QCOMPARE(w.child<QLabel>("footerNotice")->text(), QStringLiteral("The converter is missing from the app."));
    QVERIFY(w.child<QLabel>("footerNotice")->isVisible());
  }

  void aRunLocksTheControlsUntilTheConverterEnds() {
    StandInRun run(
        "say {\"name\":\"Kit\",\"status\":\"converting\"}\n"
        "sleep 300\n"
        "say {\"missing\":0,\"name\":\"Kit\",\"no_sound\":[],\"ok\":true,\"out\":\"/o/Kit.als\",\"pads\":16,"
        "\"scenes\":4,\"tempo\":\"120\"}",
        {"Kit"});
    Window& w = run.w;
    w.table()->setFocus(Qt::OtherFocusReason);  // the focused convert button would stay enabled
    QVERIFY(w.run.running());
    QCOMPARE(w.enabled(kControls), QStringLiteral("0100010"));  // the convert button is Stop
    QCOMPARE(w.button("convertButton")->text(), QStringLiteral("Stop"));
    // What cannot be used during the run is disabled, and a preset dropped then is refused in words.
    w.select({0});
    std::unique_ptr<QMenu> menu(w.window.table()->contextMenuForSelection());
    for (QAction* action : menu->actions()) QVERIFY2(!action->isEnabled(), qPrintable(action->text()));
    w.select({});
    drop(&w.window, {run.tree.preset(QStringLiteral("Late"))});
    QCOMPARE(w.list.rows().size(), 1);
    QCOMPARE(w.child<QLabel>("footerNotice")->text(), Notices::kAddWhileRunning);
    QTRY_COMPARE(w.cell(0, PresetList::statusColumn), QStringLiteral("Converting\u2026"));
    QCOMPARE(w.child<QLabel>("subtitle")->text(), QStringLiteral("Converting 1 of 1\u2026"));
    QVERIFY(run.finished.wait(10000));
    QCOMPARE(w.cell(0, PresetList::statusColumn), QStringLiteral("Converted"));
    QCOMPARE(w.child<QLabel>("subtitle")->text(), QStringLiteral("1 preset: 1 converted"));
    QCOMPARE(w.enabled(kControls), QStringLiteral("1010011"));
    QVERIFY(!w.child<QWidget>("spinner")->isVisible());
    QVERIFY(w.table()->indexWidget(w.table()->model()->index(0, PresetList::openColumn)));
  }

  void aCrashedConverterUnlocksTheWindow() {
    StandInRun run(
        "say {\"name\":\"One\",\"status\":\"converting\"}\n"
        "crash",
        {"One", "Two"});
    Window& w = run.w;
    QVERIFY(run.finished.wait(10000));
    QCOMPARE(w.column(PresetList::statusColumn), (QStringList{"Failed", "Failed"}));
    QCOMPARE(w.cell(1, PresetList::statusColumn, Qt::ToolTipRole), kStandInCrash);
    QCOMPARE(w.child<QLabel>("subtitle")->text(), QStringLiteral("2 presets: 2 failed"));
    QVERIFY(!w.child<QWidget>("spinner")->isVisible());
    QCOMPARE(w.button("convertButton")->text(), QStringLiteral("Convert 2 presets\u2026"));
    QCOMPARE(w.enabled(kControls), QStringLiteral("1110011"));
  }

  void renamingAConvertedRowQueuesItAgain() {
    Window w;
    stageState(QStringLiteral("missing"), w.list, w.run);
    w.window.startRename(QStringLiteral("Glass Keys"));
    auto* dialog = w.window.findChild<RenameDialog*>(QStringLiteral("renameDialog"));
    QVERIFY(dialog);
    QCOMPARE(dialog->text(), QStringLiteral("Night Drive"));
    dialog->findChild<QLineEdit*>(QStringLiteral("renameField"))->setText(QStringLiteral(" Late Drive "));
    dialog->accept();
    QCOMPARE(w.cell(1, PresetList::presetColumn), QStringLiteral("Late Drive"));
    QCOMPARE(w.cell(1, PresetList::statusColumn), QStringLiteral("Ready"));
    QCOMPARE(w.button("convertButton")->text(), QStringLiteral("Convert\u2026"));
    QVERIFY(w.button("convertButton")->isEnabled());
    QVERIFY(!w.table()->indexWidget(w.table()->model()->index(1, PresetList::openColumn)));

    w.window.startRename(QStringLiteral("Tape Choir"));
    dialog = w.window.findChild<RenameDialog*>(QStringLiteral("renameDialog"));
    dialog->reject();  // cancelling changes nothing
    QCOMPARE(w.cell(2, PresetList::statusColumn), QStringLiteral("Converted"));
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
    QCOMPARE(w.column(PresetList::presetColumn), (QStringList{"One", "Two"}));
    QVERIFY(!w.child<QLabel>("footerNotice")->isVisible());
  }

  // Folders of one name, or of names one disk folder apart, are all listed, the later ones flagged
  // with the name they get; renaming one of them clears the flag.
  void clashingNamesAreFlaggedAsSoonAsListed() {
    PresetTree tree;
    const QStringList folders{tree.preset(QStringLiteral("case/twin kit")),
                              tree.preset(QStringLiteral("dupA/Twin Kit")),
                              tree.preset(QStringLiteral("dupB/Twin Kit"))};
    Window w;
    drop(&w.window, folders);
    QCOMPARE(w.column(PresetList::presetColumn),
             (QStringList{"twin kit", "Twin Kit \u2192 saved as \u201cTwin Kit 2\u201d",
                          "Twin Kit \u2192 saved as \u201cTwin Kit 3\u201d"}));
    QVERIFY(w.cell(1, PresetList::presetColumn, Qt::AccessibleDescriptionRole)
                .contains(QStringLiteral("this one will be saved as \u201cTwin Kit 2\u201d")));
    w.list.rename(w.list.rows()[0].id, QStringLiteral("Solo Kit"));
    QCOMPARE(w.column(PresetList::presetColumn),
             (QStringList{"Solo Kit", "Twin Kit", "Twin Kit \u2192 saved as \u201cTwin Kit 2\u201d"}));
  }

  // Remove and Clear list can be undone with Ctrl+Z or the notice's "Undo"; after Clear list the
  // focus is on that named button, and back in the table once the rows are.
  void clearListAndRemoveCanBeUndone() {
    Window w;
    QVERIFY(w.stageActive(QStringLiteral("failed")));
    const QStringList all = w.column(PresetList::presetColumn);
    w.table()->setFocus(Qt::TabFocusReason);
    w.select({1});
    QTest::keyClick(w.table(), Qt::Key_Delete);
    QCOMPARE(w.child<QLabel>("footerNotice")->text(), QStringLiteral("Removed \u201cGlass Keys\u201d from the list."));
    QVERIFY(w.button("footerUndoButton")->isVisible());
    QTest::keyClick(w.table(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.column(PresetList::presetColumn), all);
    QVERIFY(!w.button("footerUndoButton")->isVisible());
    QCOMPARE(w.run.notice(), std::nullopt);

    w.button("clearButton")->click();
    QVERIFY(w.list.rows().isEmpty());
    QCOMPARE(w.child<QLabel>("emptyNotice")->text(), QStringLiteral("Removed 3 presets from the list."));
    QPushButton* undo = w.button("emptyUndoButton");
    QCOMPARE(QApplication::focusWidget(), undo);
    QCOMPARE(QAccessible::queryAccessibleInterface(undo)->text(QAccessible::Name), QStringLiteral("Undo"));
    QTest::keyClick(undo, Qt::Key_Space);
    QCOMPARE(w.column(PresetList::presetColumn), all);
    QCOMPARE(QApplication::focusWidget(), w.table());
    // Anything else done to the list ends the chance to undo.
    w.select({0});
    w.button("removeButton")->click();
    w.list.rename(w.list.rows()[0].id, QStringLiteral("Other"));
    QVERIFY(!w.list.canUndo());
  }

  // On an 800 × 600 screen and at the smallest size every button shows whole.
  void nothingIsCutOffOnASmallScreen_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("800 x 600") << QSize(800, 600);
    QTest::newRow("minimum") << QSize(720, 440);
  }
  void nothingIsCutOffOnASmallScreen() {
    QFETCH(QSize, size);
    Window w;
    stageState(QStringLiteral("missing"), w.list, w.run);
    w.table()->setCurrentIndex(w.table()->model()->index(0, PresetList::presetColumn));
    QVERIFY(w.window.minimumSize().width() <= 800 && w.window.minimumSize().height() <= 600);
    w.window.resize(size);
    QTRY_COMPARE(w.window.size(), size);
    QTest::qWait(20);
    const auto buttons = w.window.findChildren<QAbstractButton*>();
    int shown = 0;
    for (QAbstractButton* button : buttons) {
      if (!button->isVisible()) continue;
      ++shown;
      const QRect inWindow(button->mapTo(&w.window, QPoint(0, 0)), button->size());
      QVERIFY2(w.window.rect().contains(inWindow), qPrintable(button->text()));
      // Its whole text, with room on both sides.
      QVERIFY2(button->width() >= button->fontMetrics().horizontalAdvance(button->text()) + 12,
               qPrintable(button->text()));
      // Inside the table, the cell's button shows in the table's visible area too.
      if (qobject_cast<OpenInLiveButton*>(button)) {
        const QRect inView(button->mapTo(w.table()->viewport(), QPoint(0, 0)), button->size());
        QVERIFY2(w.table()->viewport()->rect().contains(inView), "Open in Live cut off by the table");
      }
    }
    QVERIFY(shown >= 9);
  }

  // The details area can be dragged higher, and comes back at that height.
  void detailsAreaIsResizedAndRemembered() {
    Window w;
    w.window.rememberLayoutIn(w.settings);
    stageState(QStringLiteral("notes"), w.list, w.run);
    const int before = w.window.detailsHeight();
    auto* splitter = w.child<QSplitter>("detailsSplitter");
    QSplitterHandle* handle = splitter->handle(1);
    const QPoint grip = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, grip - QPoint(0, 60));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip - QPoint(0, 60));
    const int dragged = w.window.detailsHeight();
    QVERIFY2(dragged > before + 30, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(dragged)));
    w.settings.sync();
    Window again;
    QSettings same(w.settings.fileName(), QSettings::IniFormat);
    again.window.rememberLayoutIn(same);
    stageState(QStringLiteral("notes"), again.list, again.run);
    QCOMPARE(again.window.detailsHeight(), dragged);
  }

  // The current preset's kit as the Blackbox lays it out, read from the converter's result line:
  // named pads, missing samples marked, notes on hover and focus, the arrows moving between pads.
  void kitShowsAsAGridOfPads() {
    Window w;
    stageState(QStringLiteral("ready"), w.list, w.run);
    applyEvent(
        w.list, w.run,
        parseEvent(R"({"index":0,"kit":[{"missing":false,"name":"Kick","pad":"A1","plays":"one-shot"},)"
                   R"({"missing":true,"name":"Pad","pad":"A2","plays":"multisample"},)"
                   R"({"missing":false,"name":"Loop","pad":"D4","plays":"audio clips"},{"pad":7}],)"
                   R"("missing":1,"name":"Dusty Breaks","no_sound":[],"notes":[{"pad":"A1","text":"gain capped"}],)"
                   R"("ok":true,"out":"/o/D.als","pads":3,"scenes":1,"tempo":"120"})")
            .value(),
        {QStringLiteral("Dusty Breaks")});
    auto* grid = w.child<PadGrid>("padGrid");
    w.table()->setCurrentIndex(w.table()->model()->index(1, PresetList::presetColumn));
    QVERIFY(!grid->isVisible());  // a preset not converted yet has no kit to show
    w.table()->setCurrentIndex(w.table()->model()->index(0, PresetList::presetColumn));
    QVERIFY(grid->isVisible());
    QAccessibleInterface* pads = QAccessible::queryAccessibleInterface(grid);
    QCOMPARE(pads->text(QAccessible::Name), QStringLiteral("Pads"));
    QAccessibleTableInterface* cells = pads->tableInterface();
    QCOMPARE(cells->rowCount(), 4);
    QCOMPARE(cells->columnCount(), 4);
    QCOMPARE(cells->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("A1 Kick, one-shot"));
    QCOMPARE(cells->cellAt(0, 0)->text(QAccessible::Description), QStringLiteral("gain capped"));
    QCOMPARE(cells->cellAt(0, 1)->text(QAccessible::Name), QStringLiteral("A2 Pad, multisample, sample missing"));
    QCOMPARE(cells->cellAt(3, 3)->text(QAccessible::Name), QStringLiteral("D4 Loop, audio clips"));
    QCOMPARE(cells->cellAt(1, 2)->text(QAccessible::Name), QStringLiteral("B3, empty"));
    QCOMPARE(grid->model()->index(0, 0).data(Qt::ToolTipRole).toString(),
             QStringLiteral("A1 Kick, one-shot\ngain capped"));

    w.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    grid->setFocus(Qt::TabFocusReason);
    QCOMPARE(grid->currentIndex(), grid->model()->index(0, 0));
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("A1 Kick, one-shot\ngain capped"));  // on focus as on hover
    for (const int key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right})
      QTest::keyClick(grid, Qt::Key(key));
    QCOMPARE(grid->currentIndex().data(Qt::AccessibleTextRole).toString(), QStringLiteral("D4 Loop, audio clips"));
    QTest::keyClick(grid, Qt::Key_Home);
    QCOMPARE(grid->currentIndex().data(KitModel::labelRole).toString(), QStringLiteral("D1"));
    // Tab comes to the grid after the table, the details being no stop of their own, and leaves it for "Open in Live".
    w.table()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), grid);
    QTest::keyClick(grid, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("openCurrentButton"));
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
    QVERIFY(w.stageActive(QStringLiteral("failed")));
    w.button("addButton")->setFocus(Qt::TabFocusReason);
    QStringList visited;
    for (int i = 0; i < 9; ++i) {
      visited.append(QApplication::focusWidget()->objectName());
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // Coming in, the table makes its first row current, a converted one, whose pads and "Open in Live"
    // follow the table (the details are no stop: the row's description says the same); Rename… and
    // Remove are disabled with nothing selected, so Tab passes them by.
    QCOMPARE(visited, (QStringList{"addButton", "convertButton", "table", "padGrid", "openCurrentButton",
                                   "folderButton", "showButton", "clearButton", "drumPadsChoice"}));
    w.table()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.table(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("convertButton"));
    // A converted row made current brings its "Open in Live" into the order, after its pads.
    w.table()->setCurrentIndex(w.table()->model()->index(0, 0));
    w.table()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("padGrid"));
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
    QVERIFY(w.stageActive(QStringLiteral("failed")));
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

  // Moving through the table, the focused cell is the preset's name, its status and notes the
  // description; Home, End and the page keys move by rows; Enter opens a converted row's set
  // and does nothing on another row, never asking for the output folder.
  void tableReadsAsAListOfPresets() {
    Window w;
    stageState(QStringLiteral("notes"), w.list, w.run);
    Row fourth;
    fourth.id = QStringLiteral("Velvet Loops");
    fourth.path = QStringLiteral("/Volumes/BLACKBOX/Presets/Velvet Loops");
    w.list.storeRow(fourth);
    int asked = 0;
    w.window.setOutputChooser([&] { return ++asked, false; });
    w.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    if (!AccessibleEvents::on()) QSKIP("this build cannot switch the platform's accessibility on");
    AccessibleEvents events;
    w.table()->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(events.names(QAccessible::Focus).value(events.names(QAccessible::Focus).size() - 1),
                 QStringLiteral("Dusty Breaks"));  // after the table's own focus event
    events.clear();
    for (const int key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_End, Qt::Key_Home, Qt::Key_PageDown, Qt::Key_PageUp})
      QTest::keyClick(w.table(), Qt::Key(key));
    QCOMPARE(events.names(QAccessible::Focus),
             (QStringList{"Glass Keys", "Velvet Loops", "Dusty Breaks", "Velvet Loops", "Dusty Breaks"}));
    const QList<AccessibleEvents::Heard> focused = events.about(w.table(), QAccessible::Focus);
    QCOMPARE(focused.size(), 5);
    // Each row is told with one short line, what to do or why it failed; its notes are not read at every move.
    QCOMPARE(focused[0].description,
             QStringLiteral("2 missing samples, 1 silent track. Use Pack on the Blackbox, then convert again."));
    QCOMPARE(focused[2].description, QString());
    // A click on the status cell makes the preset's name current, too.
    QTest::mouseClick(w.table()->viewport(), Qt::LeftButton, {},
                      w.table()->visualRect(w.table()->model()->index(2, PresetList::statusColumn)).center());
    QCOMPARE(w.table()->currentIndex(), w.table()->model()->index(2, PresetList::presetColumn));

    QTest::keyClick(w.table(), Qt::Key_Return);  // a failed row: nothing
    QTest::keyClick(w.table(), Qt::Key_Enter);
    QCOMPARE(asked, 0);
    QCOMPARE(w.run.notice(), std::nullopt);
    QTest::keyClick(w.table(), Qt::Key_Home);
    QTest::keyClick(w.table(), Qt::Key_Return);  // converted: opened, which fails here and says so
    QCOMPARE(asked, 0);
    QVERIFY(w.run.notice().value_or(QString()).startsWith(QStringLiteral("Could not open")));
  }

  // The notice and the summary carry their text as their name and are told when it changes; a
  // refused rename says why, and the focus goes back to the preset the user was on.
  void noticesAndTheSummaryAreHeard() {
    if (!AccessibleEvents::on()) QSKIP("this build cannot switch the platform's accessibility on");
    Window w;
    QVERIFY(w.stageActive(QStringLiteral("ready")));
    w.table()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.table(), Qt::Key_Down);
    AccessibleEvents events;
    w.window.startRename(QStringLiteral("Glass Keys"));
    auto* dialog = w.window.findChild<RenameDialog*>(QStringLiteral("renameDialog"));
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("renameField"));
    QCOMPARE(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name), QStringLiteral("Project name"));
    field->setText(QStringLiteral("tape choir"));
    dialog->accept();
    const QString refused = w.run.notice().value_or(QString());
    QVERIFY(refused.contains(QStringLiteral("is not renamed")));
    auto* notice = w.child<QLabel>("footerNotice");
    QCOMPARE(QAccessible::queryAccessibleInterface(notice)->text(QAccessible::Name), refused);
    const QList<AccessibleEvents::Heard> shown = events.about(notice, QAccessible::ObjectShow);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().name, refused);
    QVERIFY(events.about(w.child<QLabel>("emptyNotice"), QAccessible::ObjectShow).isEmpty());  // hidden: silent
    QTRY_COMPARE(QApplication::focusWidget(), w.table());
    QCOMPARE(w.table()->currentIndex().data().toString(), QStringLiteral("Night Drive"));  // Glass Keys' title

    auto* summary = w.child<QLabel>("subtitle");
    QCOMPARE(QAccessible::queryAccessibleInterface(summary)->text(QAccessible::Name), QStringLiteral("3 presets"));
    Row failed = w.list.rows()[2];
    failed.status = Status::failed;
    w.list.storeRow(failed);
    const QList<AccessibleEvents::Heard> renamed = events.about(summary, QAccessible::NameChanged);
    QCOMPARE(renamed.size(), 1);
    QCOMPARE(renamed.first().name, QStringLiteral("3 presets: 1 failed, 2 ready"));

    // With the list empty, the notice of the empty state is the one heard.
    Window empty;
    events.clear();
    drop(&empty.window, {empty.scratch.filePath(QStringLiteral("settings.ini"))});
    const QList<AccessibleEvents::Heard> nothing =
        events.about(empty.child<QLabel>("emptyNotice"), QAccessible::ObjectShow);
    QCOMPARE(nothing.size(), 1);
    QCOMPARE(nothing.first().name,
             QStringLiteral("No Blackbox preset found (drop a folder that contains preset.xml)."));
  }

  void openInLiveOffersTheVersionsAsASubmenu() {
    Window w({{QStringLiteral("/A/Ableton Live 12 Suite.app"), QStringLiteral("12.1.5")},
              {QStringLiteral("/A/Ableton Live 11 Suite.app"), QStringLiteral("11.3.13")}});
    stageState(QStringLiteral("missing"), w.list, w.run);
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
    stageState(QStringLiteral("failed"), w.list, w.run);
    if (setExists) {
      Row row = w.list.rows()[0];
      row.out = w.scratch.filePath(QStringLiteral("Dusty Breaks.als"));
      QFile set(*row.out);
      QVERIFY(set.open(QIODevice::WriteOnly));
      w.list.storeRow(row);
    }
    w.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.table()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.table(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(w.run.notice().value_or(QString()), notice);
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
    stageState(QStringLiteral("failed"), w.list, w.run);
    w.output.store(QStringLiteral("/no/such/folder"));
    if (from == QStringLiteral("footer")) {
      w.button("showButton")->click();
    } else {
      std::unique_ptr<QMenu> menu(
          w.window.table()->contextMenuAt(w.table()->visualRect(w.table()->model()->index(0, 1)).center()));
      menu->actions().at(1)->trigger();  // Show in Folder / Explorer
    }
    QCOMPARE(w.run.notice().value_or(QString()), QDir::toNativeSeparators(notice));
    QVERIFY(w.child<QLabel>("footerNotice")->isVisible());
  }

  // What a screen reader finds: names for every control and the table, each status cell's full help
  // text as its description, the Open buttons with their press action, and the details area.
  void screenReadersGetNamesDescriptionsAndActions() {
    Window w;
    stageState(QStringLiteral("notes"), w.list, w.run);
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
    QCOMPARE(cells->cellAt(0, PresetList::statusColumn)->text(QAccessible::Name),
             QStringLiteral("Converted \u00b7 2 things not carried over"));
    QCOMPARE(cells->cellAt(0, PresetList::statusColumn)->text(QAccessible::Description),
             QStringLiteral("A3: gain +40 dB is above Live's +36 dB; set to +36 dB\n"
                            "reverb settings are not carried over; the Reverb return keeps Live's defaults"));
    QCOMPARE(cells->cellAt(2, PresetList::statusColumn)->text(QAccessible::Description),
             QStringLiteral("preset.xml: no element document"));
    // A row reads as its cells in order: the name first, then the status and the figures; the
    // "Open in Live" cell is silent (its button is named, and Enter on the row opens the set).
    QStringList row;
    for (int c = 0; c < cells->columnCount(); ++c)
      if (const QString said = cells->cellAt(0, c)->text(QAccessible::Name); !said.isEmpty()) row.append(said);
    QCOMPARE(row, (QStringList{"Dusty Breaks", "Converted \u00b7 2 things not carried over", "16 pads", "4 scenes",
                               "92 BPM"}));
    // On screen the status comes first, as the column list places it.
    QCOMPARE(w.table()->horizontalHeader()->logicalIndex(0), int(PresetList::statusColumn));
    QCOMPARE(w.table()->horizontalHeader()->logicalIndex(1), int(PresetList::presetColumn));
    // The notes and where the preset is from are its row header's, for "where am I".
    const QList<QAccessibleInterface*> rowHeader =
        cells->cellAt(0, PresetList::presetColumn)->tableCellInterface()->rowHeaderCells();
    QCOMPARE(rowHeader.size(), 1);
    QVERIFY2(rowHeader.first()->text(QAccessible::Name).startsWith(QStringLiteral("A3: gain +40 dB")),
             qPrintable(rowHeader.first()->text(QAccessible::Name)));
    QCOMPARE(cells->cellAt(0, PresetList::openColumn)->text(QAccessible::Description),
             QStringLiteral("Opens \u201cDusty Breaks\u201d in Ableton Live"));
    QStringList headers;
    for (int i = 0; i < table->childCount(); ++i)
      if (QAccessibleInterface* child = table->child(i); child->role() == QAccessible::ColumnHeader)
        headers.append(child->text(QAccessible::Name));
    QCOMPARE(headers, (QStringList{"Preset", "Status", "Pads", "Scenes", "BPM", "Missing", "Open in Live"}));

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
    QTRY_VERIFY(w.run.notice().value_or(QString()).startsWith(QStringLiteral("Could not open")));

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
        << "Dusty Breaks \u2014 Converted \u00b7 2 things not carried over\n\u2022 A3: gain +40 dB is above Live's +36 "
           "dB; set to +36 "
           "dB\n"
           "\u2022 reverb settings are not carried over; the Reverb return keeps Live's defaults";
    QTest::newRow("missing samples, with what to do")
        << "notes" << 1
        << "Glass Keys \u2014 Missing samples\n2 missing samples, 1 silent track. Use Pack on the Blackbox, then "
           "convert again.";
    QTest::newRow("ready") << "ready" << 2 << "Tape Choir \u2014 Ready";
  }
  void detailsShowTheCurrentRowInFull() {
    QFETCH(QString, state);
    QFETCH(int, row);
    QFETCH(QString, text);
    Window w;
    stageState(state, w.list, w.run);
    if (row >= 0) w.table()->setCurrentIndex(w.table()->model()->index(row, 1));
    auto* details = w.child<DetailsPane>("details");
    QCOMPARE(details->toPlainText(), text);
    QVERIFY(details->isVisible());
    // Follows the row as it changes.
    if (row == 0) {
      w.list.rename(QStringLiteral("Dusty Breaks"), QStringLiteral("Dust"));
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

  // Every button, in every state, as the window draws it: text against the fill at 4.5:1, the
  // focus ring at 3:1 against the fill and the window, a disabled button's outline at 3:1 against
  // the window with its text dimmed yet readable.
  void everyButtonStateReachesItsContrastAsDrawn_data() {
    QTest::addColumn<QString>("button");
    for (const char* name :
         {"addButton", "convertButton", "folderButton", "showButton", "openCurrentButton", "cell's Open in Live"})
      QTest::newRow(name) << QString::fromLatin1(name);
  }
  void everyButtonStateReachesItsContrastAsDrawn() {
    QFETCH(QString, button);
    Window w;
    stageState(QStringLiteral("missing"), w.list, w.run);
    w.table()->setCurrentIndex(w.table()->model()->index(0, PresetList::presetColumn));
    w.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QAbstractButton* control = button == QStringLiteral("cell's Open in Live")
                                   ? static_cast<QAbstractButton*>(w.table()->findChildren<OpenInLiveButton*>().first())
                                   : w.window.findChild<QAbstractButton*>(button);
    QVERIFY(control && control->isVisible());
    const auto measure = [&](const QString& state) {
      control->setEnabled(state != QStringLiteral("disabled"));
      control->setAttribute(Qt::WA_UnderMouse, state == QStringLiteral("hover"));
      control->setDown(state == QStringLiteral("pressed"));
      if (state == QStringLiteral("focused"))
        control->setFocus(Qt::TabFocusReason);
      else
        w.table()->setFocus(Qt::TabFocusReason);
      return DrawnButton(&w.window, control);
    };
    const DrawnButton normal = measure(QStringLiteral("normal"));
    for (const QString state : {"normal", "hover", "pressed", "focused", "disabled"}) {
      if (state == QStringLiteral("focused") && control->focusPolicy() == Qt::NoFocus) continue;
      const DrawnButton drawn = measure(state);
      const QString at = button + u' ' + state + u' ';
      const double text = contrastRatio(drawn.text, drawn.fill);
      QVERIFY2(
          text >= 4.5,
          qPrintable(
              at +
              QStringLiteral("text %1 on %2: %3:1").arg(drawn.text.name(), drawn.fill.name()).arg(text, 0, 'f', 2)));
      if (state == QStringLiteral("focused")) {
        QVERIFY2(contrastRatio(drawn.edge, drawn.fill) >= 3, qPrintable(at + drawn.edge.name() + drawn.fill.name()));
        QVERIFY2(contrastRatio(drawn.edge, drawn.outside) >= 3,
                 qPrintable(at + drawn.edge.name() + drawn.outside.name()));
      }
      if (state == QStringLiteral("disabled")) {
        QVERIFY2(contrastRatio(drawn.edge, drawn.outside) >= 3,
                 qPrintable(at + drawn.edge.name() + drawn.outside.name()));
        QVERIFY2(relativeLuminance(drawn.text) < 0.75 * relativeLuminance(normal.text),
                 qPrintable(at + drawn.text.name() + normal.text.name()));
      }
    }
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
    QVERIFY(w.stageActive(QStringLiteral("failed")));
    const auto alike = [](const QColor& a, const QColor& b) {
      return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 90;
    };
    for (const char* name : {"showButton", "convertButton"}) {
      QPushButton* button = w.button(name);
      button->setFocus(Qt::TabFocusReason);
      const QImage shot = button->grab().toImage();
      const QColor edge = shot.pixelColor(QPoint(1, shot.height() / 2) * shot.devicePixelRatio());
      QVERIFY2(alike(edge, accent()), qPrintable(QString::fromLatin1(name) + u' ' + edge.name()));
    }
    // The Drum pads box too: its ring, not a faint change of its frame.
    auto* box = w.child<QComboBox>("drumPadsChoice");
    const QImage unfocusedBox = box->grab().toImage();
    box->setFocus(Qt::TabFocusReason);
    const QImage focusedBox = box->grab().toImage();
    const QPoint boxEdge = QPoint(1, focusedBox.height() / 2) * focusedBox.devicePixelRatio();
    QVERIFY2(alike(focusedBox.pixelColor(boxEdge), accent()), qPrintable(focusedBox.pixelColor(boxEdge).name()));
    QVERIFY(contrastRatio(focusedBox.pixelColor(boxEdge), unfocusedBox.pixelColor(boxEdge)) >= 3);
    w.table()->setFocus(Qt::TabFocusReason);
    w.table()->setCurrentIndex(w.table()->model()->index(1, 1));
    const QImage table = w.table()->viewport()->grab().toImage();
    const int y = w.table()->rowViewportPosition(1) + w.table()->rowHeight(1) / 2;
    QVERIFY(alike(table.pixelColor(QPoint(1, y) * table.devicePixelRatio()), accent()));
    w.button("showButton")->setFocus(Qt::TabFocusReason);  // the outline goes with the focus
    const QImage unfocused = w.table()->viewport()->grab().toImage();
    QVERIFY(!alike(unfocused.pixelColor(QPoint(1, y) * unfocused.devicePixelRatio()), accent()));
  }

  // While converting, the convert button is Stop: the converter is asked to end, the preset being
  // converted says "Stopped", and the rows not reached stay ready.
  void stopEndsARunFromTheWindow() {
    if (underWine()) QSKIP("Wine delivers no Ctrl+Break to a program started without a console window");
    StandInRun run(
        "on-stop\n"
        "say {\"index\":0,\"name\":\"One\",\"status\":\"converting\"}\n"
        "sleep 30000",
        {"One", "Two"});
    Window& w = run.w;
    QTRY_COMPARE(w.cell(0, PresetList::statusColumn), QStringLiteral("Converting\u2026"));
    QCOMPARE(w.button("convertButton")->text(), QStringLiteral("Stop"));
    QVERIFY(w.button("convertButton")->isEnabled());
    QTest::keyClick(&w.window, Qt::Key_Return);  // Return never stops a run
    QVERIFY(w.run.running());
    w.table()->setFocus(Qt::OtherFocusReason);  // the focused convert button would stay enabled
    w.button("convertButton")->click();
    QCOMPARE(w.button("convertButton")->text(), QStringLiteral("Stopping\u2026"));  // until the converter has ended
    QVERIFY(!w.button("convertButton")->isEnabled());
    QVERIFY(run.finished.wait(10000));
    // A Space meant for Stop that lands just after the run ended starts no new one.
    int asked = 0;
    w.window.setOutputChooser([&] { return ++asked, false; });
    QTest::keyClick(w.button("convertButton"), Qt::Key_Space);
    QCOMPARE(asked, 0);
    QCOMPARE(w.column(PresetList::statusColumn), (QStringList{"Stopped", "Ready"}));
    QCOMPARE(w.cell(0, PresetList::statusColumn, Qt::ToolTipRole), ConversionRunner::kStopped);
    QCOMPARE(w.button("convertButton")->text(), QStringLiteral("Convert 2 presets\u2026"));
  }

  // Enter acts on what has the focus and nowhere else; converting has its own shortcut, Ctrl+Return.
  void enterActsWhereItIsPressed_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("asked");  // how often the output folder was asked for, which starts a run
    QTest::addColumn<int>("rows");
    QTest::newRow("Clear list") << "clearButton" << int(Qt::NoModifier) << 0 << 0;
    QTest::newRow("Remove") << "removeButton" << int(Qt::NoModifier) << 0 << 2;
    QTest::newRow("Convert") << "convertButton" << int(Qt::NoModifier) << 1 << 3;
    QTest::newRow("a ready row in the table") << "table" << int(Qt::NoModifier) << 0 << 3;
    QTest::newRow("the closed Drum pads box") << "drumPadsChoice" << int(Qt::NoModifier) << 0 << 3;
    QTest::newRow("Ctrl+Return in the table") << "table" << int(Qt::ControlModifier) << 1 << 3;
    QTest::newRow("Ctrl+Return on Clear list") << "clearButton" << int(Qt::ControlModifier) << 1 << 3;
  }
  void enterActsWhereItIsPressed() {
    QFETCH(QString, focus);
    QFETCH(int, modifiers);
    QFETCH(int, asked);
    QFETCH(int, rows);
    Window w;
    QVERIFY(w.stageActive(QStringLiteral("ready")));
    int chooserCalls = 0;
    w.window.setOutputChooser([&] { return ++chooserCalls, false; });
    w.select({1});
    auto* target = w.child<QWidget>(focus.toLatin1().constData());
    target->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), target);
    QTest::keyClick(target, Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(chooserCalls, asked);
    QCOMPARE(w.list.rowCount(), rows);
  }

  // A run started from a control the run disables (Ctrl+Return on Rename…) leaves the focus on
  // Stop, where the run can be stopped from, not on the control beside it.
  void aRunStartedFromADisabledControlFocusesStop() {
    StandInConverter converter("say {\"index\":0,\"name\":\"One\",\"status\":\"converting\"}\nsleep 1500");
    PresetTree tree;
    Window w({}, converter.path());
    addPresets(w.list, {tree.preset("One")});
    w.window.show();
    w.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.select({0});
    QPushButton* rename = w.button("renameButton");
    QVERIFY(rename->isEnabled());
    rename->setFocus(Qt::TabFocusReason);
    w.window.setOutputChooser([] { return true; });
    QTest::keyClick(rename, Qt::Key_Return, Qt::ControlModifier);
    QTRY_VERIFY(w.run.running());
    QVERIFY(!rename->isEnabled());
    QCOMPARE(QApplication::focusWidget(), w.button("convertButton"));
    QTRY_VERIFY_WITH_TIMEOUT(!w.run.running(), 10000);  // the stand-in ends by itself
  }

  // A choice made with Enter in the open Drum pads list is that choice, and nothing more.
  void enterInTheOpenDrumPadsListChoosesOnly() {
    Window w;
    QVERIFY(w.stageActive(QStringLiteral("ready")));
    int chooserCalls = 0;
    w.window.setOutputChooser([&] { return ++chooserCalls, false; });
    auto* box = w.child<QComboBox>("drumPadsChoice");
    box->setFocus(Qt::TabFocusReason);
    box->showPopup();
    QAbstractItemView* list = box->view();
    QTRY_VERIFY(list->isVisible());
    list->setCurrentIndex(list->model()->index(1, 0));
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(box->currentText(), QStringLiteral("a track each"));
    QVERIFY(!w.output.drumRack());
    QCOMPARE(chooserCalls, 0);
  }

  // Just after a run a key meant for it does nothing, wherever its end changed what the key does:
  // Enter on the row that became a converted one, Space on Stop become Convert, Ctrl+Return.
  void keysJustAfterARunDoNothing() {
    StandInRun run(
        "say {\"index\":0,\"name\":\"Kit\",\"status\":\"converting\"}\n"
        "say {\"index\":0,\"missing\":0,\"name\":\"Kit\",\"no_sound\":[],\"ok\":true,\"out\":\"/absent/Kit "
        "Project/Kit.als\","
        "\"pads\":16,\"scenes\":4,\"tempo\":\"120\"}",
        {"Kit", "Other"});
    Window& w = run.w;
    w.table()->setFocus(Qt::TabFocusReason);
    w.table()->setCurrentIndex(w.table()->model()->index(0, PresetList::presetColumn));
    QVERIFY(run.finished.wait(10000));
    int chooserCalls = 0;
    w.window.setOutputChooser([&] { return ++chooserCalls, false; });
    QCOMPARE(w.cell(0, PresetList::statusColumn), QStringLiteral("Converted"));
    QTest::keyClick(w.table(), Qt::Key_Return);
    QCOMPARE(w.run.notice(), std::nullopt);  // no attempt to open the set
    QTest::keyClick(w.button("convertButton"), Qt::Key_Space);
    QTest::keyClick(w.table(), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(chooserCalls, 0);
    // Once the moment has passed, the same keys act.
    QTest::qWait(RunState::kSettleTime + 100);
    QTest::keyClick(w.table(), Qt::Key_Return);
    QVERIFY(w.run.notice().value_or(QString()).startsWith(QStringLiteral("Could not open")));
    QTest::keyClick(w.table(), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(chooserCalls, 1);
  }

  // The end of a run leaves the focus where the user left it, on the button, even when nothing is
  // left to convert; pressed then, it does nothing until there is.
  void theFocusStaysOnTheButtonAsARunEnds() {
    StandInRun run(
        "say {\"index\":0,\"name\":\"Kit\",\"status\":\"converting\"}\n"
        "sleep 300\n"
        "say {\"index\":0,\"missing\":0,\"name\":\"Kit\",\"no_sound\":[],\"ok\":true,\"out\":\"/absent/Kit "
        "Project/Kit.als\",\"pads\":16,\"scenes\":4,\"tempo\":\"120\"}",
        {"Kit"});
    Window& w = run.w;
    w.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QPushButton* button = w.button("convertButton");
    button->setFocus(Qt::TabFocusReason);
    QVERIFY(run.finished.wait(10000));
    QCOMPARE(w.cell(0, PresetList::statusColumn), QStringLiteral("Converted"));
    QCOMPARE(QApplication::focusWidget(), button);
    QTest::qWait(RunState::kSettleTime + 100);
    int asked = 0;
    w.window.setOutputChooser([&] { return ++asked, false; });
    QTest::keyClick(button, Qt::Key_Space);
    QCOMPARE(asked, 0);
    QCOMPARE(QApplication::focusWidget(), button);
    w.table()->setFocus(Qt::TabFocusReason);
    QVERIFY(!button->isEnabled());  // once the focus has gone, it shows that it cannot act
  }

  // A notice that no longer holds is never shown on the way out: removing and putting back the
  // rows shows each notice only with its own text, and none empty.
  void rowsThatComeAndGoShowNoStaleOrEmptyNotice() {
    if (!AccessibleEvents::on()) QSKIP("this build cannot switch the platform's accessibility on");
    Window w;
    stageState(QStringLiteral("ready"), w.list, w.run);
    QVERIFY(!w.list.rename(QStringLiteral("Glass Keys"), QStringLiteral("tape choir")));  // a notice is up
    AccessibleEvents events;
    QObject* footerNotice = w.child<QLabel>("footerNotice");
    QObject* emptyNotice = w.child<QLabel>("emptyNotice");
    const auto heardOf = [&](QObject* notice) {
      QStringList names;
      for (const AccessibleEvents::Heard& h : events.about(notice, QAccessible::ObjectShow)) names.append(h.name);
      return names;
    };
    w.list.clear();
    QTest::qWait(10);
    QCOMPARE(heardOf(emptyNotice), QStringList{QStringLiteral("Removed 3 presets from the list.")});
    QVERIFY(heardOf(footerNotice).isEmpty());
    events.clear();
    QVERIFY(!w.list.undo().isEmpty());
    QTest::qWait(10);
    QVERIFY(heardOf(footerNotice).isEmpty());
    QVERIFY(!w.child<QLabel>("footerNotice")->isVisible());
  }

  // After Remove the user carries on from Undo; after Undo from the rows put back, selected and
  // current, so Delete and Rename act on them at once.
  void removeGoesToUndoAndUndoBackToTheRows_data() {
    QTest::addColumn<QList<int>>("removed");
    QTest::addColumn<QString>("how");
    QTest::newRow("one row with Delete") << QList<int>{1} << "delete";
    QTest::newRow("two rows apart with Remove") << QList<int>{0, 2} << "remove";
    QTest::newRow("every row with Clear list") << QList<int>{0, 1, 2} << "clear";
  }
  void removeGoesToUndoAndUndoBackToTheRows() {
    QFETCH(QList<int>, removed);
    QFETCH(QString, how);
    Window w;
    QVERIFY(w.stageActive(QStringLiteral("ready")));
    const QStringList all = w.column(PresetList::presetColumn);
    QSet<QString> ids;
    for (int r : removed) ids.insert(w.list.rows()[r].id);
    w.table()->setFocus(Qt::TabFocusReason);
    w.select(removed);
    if (how == QStringLiteral("delete"))
      QTest::keyClick(w.table(), Qt::Key_Delete);
    else
      w.button(how == QStringLiteral("clear") ? "clearButton" : "removeButton")->click();
    QCOMPARE(w.list.rowCount(), 3 - int(removed.size()));
    QPushButton* undo = w.button(how == QStringLiteral("clear") ? "emptyUndoButton" : "footerUndoButton");
    QCOMPARE(QApplication::focusWidget(), undo);
    QTest::keyClick(undo, Qt::Key_Return);
    QCOMPARE(w.column(PresetList::presetColumn), all);
    QCOMPARE(QApplication::focusWidget(), w.table());
    QCOMPARE(w.window.selectedIds(), ids);
    QCOMPARE(w.table()->currentIndex().row(), removed.first());
    QCOMPARE(w.table()->currentIndex().column(), int(PresetList::presetColumn));
    QTest::keyClick(w.table(), Qt::Key_Delete);  // acts on the rows put back
    QCOMPARE(w.list.rowCount(), 3 - int(removed.size()));
  }

  // The details and their "Open in Live" follow the current row, and are empty when there is none:
  // after Clear list, and after other presets come in.
  void detailsFollowTheCurrentRowAndEmptyWithNone() {
    Window w;
    stageState(QStringLiteral("notes"), w.list, w.run);
    auto* details = w.child<DetailsPane>("details");
    QPushButton* open = w.button("openCurrentButton");
    w.table()->setCurrentIndex(w.table()->model()->index(0, PresetList::presetColumn));
    QVERIFY(details->toPlainText().startsWith(QStringLiteral("Dusty Breaks")));
    QVERIFY(open->isVisibleTo(&w.window));
    w.button("clearButton")->click();
    QCOMPARE(details->toPlainText(), QString());
    QVERIFY(!open->isVisibleTo(&w.window));
    PresetTree tree;
    addPresets(w.list, {tree.preset(QStringLiteral("Fresh"))});
    QCOMPARE(w.list.rowCount(), 1);
    QCOMPARE(details->toPlainText(),
             w.table()->currentIndex().isValid() ? DetailsPane::textFor(w.table()->currentIndex()) : QString());
    QVERIFY(!open->isVisibleTo(&w.window));
    QVERIFY(!details->toPlainText().contains(QStringLiteral("Dusty Breaks")));
  }

  // A notice appearing under the table never hides the row the user is on.
  void aNoticeKeepsTheCurrentRowInView() {
    Window w;
    w.window.resize(800, 600);
    PresetTree tree;
    QStringList folders;
    for (int i = 1; i <= 40; ++i) folders.append(tree.preset(QStringLiteral("Kit %1").arg(i, 2, 10, QLatin1Char('0'))));
    addPresets(w.list, folders);
    w.table()->setFocus(Qt::TabFocusReason);
    const QModelIndex last = w.table()->model()->index(39, PresetList::presetColumn);
    w.table()->setCurrentIndex(last);
    w.table()->scrollTo(last);
    QTest::qWait(50);
    QVERIFY(w.table()->viewport()->rect().contains(w.table()->visualRect(last)));
    const int before = w.table()->height();
    Notices(w.run).converterSaid(
        QStringLiteral("A notice long enough to take more room than one line does at this width, so that "
                       "it wraps onto a second line and the table above it becomes lower still."));
    QTRY_VERIFY(w.table()->height() < before);
    QTRY_VERIFY(w.table()->viewport()->rect().contains(w.table()->visualRect(last)));
  }

  // The Drum pads box is read as its label and its value, the Save to button as its label and the
  // folder (each once), and entering the pad grid says the pad the arrows start from.
  void controlsAreReadWithTheirLabelsAndValues() {
    Window w;
    stageState(QStringLiteral("notes"), w.list, w.run);
    const auto labelOf = [](QWidget* widget) {
      QStringList labels;
      const auto relations = QAccessible::queryAccessibleInterface(widget)->relations(QAccessible::Label);
      for (const auto& [other, relation] : relations) labels.append(other->text(QAccessible::Name));
      return labels;
    };
    auto* box = w.child<QComboBox>("drumPadsChoice");
#ifdef Q_OS_WIN
    // Windows screen readers take the name from the label, and read the value besides.
    QCOMPARE(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name), QStringLiteral("Drum pads"));
#else
    QCOMPARE(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name), box->currentText());
#endif
    QCOMPARE(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Value), box->currentText());
    QCOMPARE(labelOf(box), QStringList{QStringLiteral("Drum pads")});
    QPushButton* folder = w.button("folderButton");
    QCOMPARE(labelOf(folder), QStringList{QStringLiteral("Save to")});
    QVERIFY(
        !QAccessible::queryAccessibleInterface(folder)->text(QAccessible::Name).contains(QStringLiteral("Save to")));
    if (!AccessibleEvents::on()) QSKIP("this build cannot switch the platform's accessibility on");
    w.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.table()->setCurrentIndex(w.table()->model()->index(0, PresetList::presetColumn));
    w.table()->setFocus(Qt::TabFocusReason);
    AccessibleEvents events;
    QTest::keyClick(w.table(), Qt::Key_Tab);
    auto* grid = w.child<PadGrid>("padGrid");
    QCOMPARE(QApplication::focusWidget(), grid);
    const QModelIndex pad = grid->currentIndex();
    QAccessibleInterface* cell =
        QAccessible::queryAccessibleInterface(grid)->tableInterface()->cellAt(pad.row(), pad.column());
    QVERIFY(!cell->text(QAccessible::Name).isEmpty());
    QTRY_VERIFY(events.names(QAccessible::Focus).contains(cell->text(QAccessible::Name)));
  }

  // Notices are notifications, which screen readers speak as they appear: each is shown anew,
  // a repeated one too; the summary is spoken when a run ends.
  void noticesAppearAsNotificationsEachTime() {
    if (!AccessibleEvents::on()) QSKIP("this build cannot switch the platform's accessibility on");
    Window w;
    stageState(QStringLiteral("ready"), w.list, w.run);
    auto* notice = w.child<QLabel>("footerNotice");
    QCOMPARE(QAccessible::queryAccessibleInterface(notice)->role(), QAccessible::Notification);
    QCOMPARE(QAccessible::queryAccessibleInterface(w.child<QLabel>("subtitle"))->role(), QAccessible::Notification);
    AccessibleEvents events;
    for (int attempt = 1; attempt <= 2; ++attempt) {
      QVERIFY(!w.list.rename(QStringLiteral("Glass Keys"), QStringLiteral("tape choir")));
      const QList<AccessibleEvents::Heard> shown = events.about(notice, QAccessible::ObjectShow);
      QCOMPARE(shown.size(), attempt);
      QVERIFY(shown.last().name.contains(QStringLiteral("is not renamed")));
      QTest::qWait(10);  // the user's next key comes in a later turn of the event loop
    }
    QVERIFY(events.about(w.child<QLabel>("emptyNotice"), QAccessible::ObjectShow).isEmpty());  // hidden: silent
  }
};

QTEST_MAIN(WindowTest)
#include "app_window_test.moc"
