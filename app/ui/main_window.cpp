// The main window: its parts laid out, each kept in step with the list through the model's own
// signals, and the actions that join them (convert or stop, rename, open, reveal, drops).
#include "ui/main_window.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "live/open_set.h"
#include "model/add_presets.h"
#include "model/notices.h"
#include "ui/active_after_dialogs.h"
#include "ui/choose_output.h"
#include "ui/conversion_table.h"
#include "ui/details_pane.h"
#include "ui/drop_highlight.h"
#include "ui/empty_state.h"
#include "ui/footer_bar.h"
#include "ui/header_bar.h"
#include "ui/open_in_live_button.h"
#include "ui/pad_grid.h"
#include "ui/rename_dialog.h"
#include "ui/replace_question.h"

namespace tessel::app {
namespace {

// Makes Enter press every button under `window` that has the focus, as Space does: outside a
// dialog Qt's buttons leave Enter to their window.
void makeEnterPress(QWidget* window) {
  for (QPushButton* button : window->findChildren<QPushButton*>()) button->setAutoDefault(true);
}

// Returns the local paths among the dragged items, in their order.
QStringList localPaths(const QMimeData* data) {
  QStringList paths;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) paths.append(url.toLocalFile());
  return paths;
}

}  // namespace

MainWindow::MainWindow(PresetList& list, RunState& run, ConversionRunner& runner, OutputFolder& output,
                       LiveAppCatalog& live, QWidget* parent)
    : QWidget(parent), list_(list), run_(run), runner_(runner), output_(output), live_(live) {
  setObjectName(QStringLiteral("mainWindow"));
  setWindowTitle(QStringLiteral("Tessel"));
  setWindowIcon(QIcon(QStringLiteral(":/logo.png")));
  setMinimumSize(720, 440);
  // Never larger than the screen: on an 800 × 600 one the whole window, buttons and all, shows.
  const QSize usable = screen() ? screen()->availableGeometry().size() : QSize(860, 540);
  resize(std::min(860, usable.width()), std::min(540, usable.height()));
  setAcceptDrops(true);
  setAutoFillBackground(true);
  chooseOutput_ = [this] { return chooseOutput(this, output_); };

  header_ = new HeaderBar(this);
  empty_ = new EmptyState(this);
  body_ = new QStackedWidget(this);
  body_->addWidget(empty_);
  body_->addWidget(buildTablePage());
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(header_);
  column->addWidget(body_, 1);
  highlight_ = new DropHighlight(this);

  new ActiveAfterDialogs(this);
  connectControls();
  connectList();
  showHeader();
  showBody();
  showFooter();
  showDetails();
  connect(&live_, &LiveAppCatalog::ready, this, &MainWindow::offerVersions);
  live_.start();
}

QWidget* MainWindow::buildTablePage() {
  auto* page = new QWidget(this);
  table_ = new ConversionTable(list_, run_, live_, page);
  details_ = new DetailsPane(page);
  // The row's "Open in Live" as a control of its own, in the Tab order and the accessibility tree,
  // which the buttons inside the table's cells are not.
  openCurrent_ = new QPushButton(QStringLiteral("Open in Live"), page);
  openCurrent_->setObjectName(QStringLiteral("openCurrentButton"));
  QFont small = openCurrent_->font();
  small.setPixelSize(12);
  openCurrent_->setFont(small);
  connect(openCurrent_, &QPushButton::clicked, this, [this] {
    if (!openCurrent_->menu()) table_->openCurrent();
  });
  auto* detailsArea = new QWidget(page);
  auto* detailsRow = new QHBoxLayout(detailsArea);
  detailsRow->setContentsMargins(0, 6, 12, 0);
  grid_ = new PadGrid(detailsArea);
  detailsRow->addWidget(details_, 1);
  detailsRow->addWidget(grid_, 0, Qt::AlignTop);
  detailsRow->addWidget(openCurrent_, 0, Qt::AlignTop);
  setTabOrder(details_, grid_);
  setTabOrder(grid_, openCurrent_);
  // The details area is as high as the user drags it, remembered between runs; its handle is a
  // line like the one under the column titles.
  splitter_ = new QSplitter(Qt::Vertical, page);
  splitter_->setObjectName(QStringLiteral("detailsSplitter"));
  splitter_->setChildrenCollapsible(false);
  splitter_->setHandleWidth(5);
  splitter_->setStyleSheet(
      QStringLiteral("QSplitter::handle { background: transparent;"
                     "  border-top: 1px solid rgba(255,255,255,0.14); }"
                     "QSplitter::handle:hover { border-top: 1px solid rgba(255,255,255,0.4); }"));
  splitter_->addWidget(table_);
  splitter_->addWidget(detailsArea);
  splitter_->setStretchFactor(0, 1);
  splitter_->setStretchFactor(1, 0);
  splitter_->setSizes({400, kDefaultDetailsHeight});
  connect(splitter_, &QSplitter::splitterMoved, this, [this] {
    if (layoutSettings_) layoutSettings_->setValue(QStringLiteral("detailsHeight"), splitter_->sizes().value(1));
  });
  footer_ = new FooterBar(page);
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(splitter_, 1);
  column->addWidget(footer_);
  return page;
}

void MainWindow::connectControls() {
  connect(header_, &HeaderBar::addRequested, this, [this] {
    if (const QStringList folders = pickFolders(this); !folders.isEmpty()) addPresets(list_, folders);
  });
  connect(header_, &HeaderBar::convertRequested, this, &MainWindow::convertAsking);
  connect(header_, &HeaderBar::stopRequested, &runner_, &ConversionRunner::stop);
  connect(&runner_, &ConversionRunner::stopRequested, this, &MainWindow::showHeader);
  // Enter belongs to the control it is pressed on; converting has a shortcut of its own, which never stops a run.
  for (const auto key : {Qt::Key_Return, Qt::Key_Enter})
    connect(new QShortcut(QKeySequence(Qt::ControlModifier | key), this), &QShortcut::activated, this, [this] {
      if (!run_.running()) header_->convertButton()->click();
    });
  makeEnterPress(this);
  connect(new QShortcut(QKeySequence::Open, this), &QShortcut::activated, table_, &ConversionTable::openCurrent);

  connect(table_, &ConversionTable::openRequested, this, &MainWindow::openInLive);
  connect(table_, &ConversionTable::revealRequested, this, &MainWindow::reveal);
  connect(table_, &ConversionTable::renameRequested, this, &MainWindow::startRename);

  connect(footer_, &FooterBar::chooseFolderRequested, this, [this] {
    chooseOutput_();
    showFooter();
  });
  footer_->showDrumRack(output_.drumRack());
  connect(footer_, &FooterBar::drumRackChosen, this, [this](bool drumRack) { output_.storeDrumRack(drumRack); });
  connect(footer_, &FooterBar::renameRequested, this, [this] {
    if (const QSet<QString> ids = selectedIds(); ids.size() == 1) startRename(*ids.begin());
  });
  connect(footer_, &FooterBar::removeRequested, table_, &ConversionTable::removeSelected);
  // After a removal the user carries on from "Undo", which the notice beside it explains.
  connect(table_, &ConversionTable::removed, this, &MainWindow::focusUndo);
  connect(footer_, &FooterBar::showFolderRequested, this, [this] {
    const QString folder = output_.outputRoot();
    if (!openFolder(folder)) Notices(run_).folderNotOpened(folder);
  });
  connect(footer_, &FooterBar::clearRequested, this, [this] {
    list_.clear();
    table_->selectionModel()->clear();
    focusUndo();
  });
  // The rows put back are selected, the first of them current and focused, so Delete and Rename act on them.
  const auto undo = [this] {
    const QStringList restored = list_.undo();
    if (restored.isEmpty()) return;
    table_->selectIds(restored);
    table_->setFocus(Qt::OtherFocusReason);
  };
  connect(footer_, &FooterBar::undoRequested, this, undo);
  connect(empty_, &EmptyState::undoRequested, this, undo);
  connect(new QShortcut(QKeySequence::Undo, this), &QShortcut::activated, this, undo);
}

void MainWindow::connectList() {
  // Each part follows the changes it shows: the header the rows and the run, the body whether
  // there are rows, the footer the notice and the selection, the details the current row.
  const auto rowsCameOrWent = [this] {
    showHeader();
    showBody();
    showFooter();   // the table page, footer and all, appears with the first row
    showDetails();  // a reset or a removal may leave no current row, which tells no change of it
  };
  connect(&list_, &QAbstractItemModel::rowsInserted, this, [this, rowsCameOrWent] {
    rowsCameOrWent();
    if (!run_.running()) header_->announceSubtitle();  // "60 presets", as the user's presets come in
  });
  connect(&list_, &QAbstractItemModel::rowsRemoved, this, rowsCameOrWent);
  connect(&list_, &QAbstractItemModel::modelReset, this, rowsCameOrWent);
  connect(&list_, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
            showHeader();
            // A run changes every row in turn; the details change only with the current one.
            const int current = table_->currentIndex().row();
            if (current >= topLeft.row() && current <= bottomRight.row()) showDetails();
          });
  // A run is heard as it starts, at each quarter (seconds apart at least) and with its summary at the
  // end; every notice as it appears.
  connect(&run_, &RunState::runningChanged, this, [this](bool running) {
    progressSaid_.invalidate();
    showHeader();
    showFooter();
    // The summary is said once what the run's end changed (the rows, the focus) has been told:
    // said among those changes, a screen reader busy with them may drop it.
    if (!running)
      QTimer::singleShot(kSummaryDelay, this, [this] {
        if (!run_.running()) header_->announceSubtitle();
      });
  });
  connect(&run_, &RunState::progressChanged, this, [this] {
    showHeader();
    const auto [current, total] = run_.progress();
    const qint64 sinceSaid = progressSaid_.isValid() ? progressSaid_.elapsed() : -1;
    if (!run_.running() || !HeaderBar::isMilestone(current, total, sinceSaid)) return;
    header_->announceSubtitle();
    progressSaid_.start();
  });
  connect(&run_, &RunState::noticeChanged, this, [this] {
    showBody();
    showFooter();
    footer_->announceNotice();
    empty_->announceNotice();
  });
  connect(&list_, &PresetList::undoChanged, this, [this] {
    showBody();
    showFooter();
  });
  connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &MainWindow::showFooter);
  connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this, &MainWindow::showDetails);
}

void MainWindow::showHeader() {
  const bool running = run_.running();
  const auto [current, total] = run_.progress();
  const QString subtitle = running && total > 0    ? HeaderBar::progressText(current, total)
                           : list_.rowCount() == 0 ? QStringLiteral("Blackbox presets to Ableton Live sets")
                                                   : list_.summary();
  header_->show(subtitle, list_.convertibleCount(), running, running && runner_.stopping());
}

void MainWindow::showBody() {
  body_->setCurrentIndex(list_.rowCount() == 0 ? 0 : 1);
  empty_->setNotice(run_.notice().value_or(QString()));
  empty_->showUndo(list_.canUndo());
}

void MainWindow::showFooter() {
  const QString folder = output_.outputRoot();
  footer_->showTexts(run_.notice().value_or(QString()),
                     QDir::toNativeSeparators(OutputFolder::displayForm(folder, QDir::homePath())),
                     QDir::toNativeSeparators(folder));
  footer_->showUndo(list_.canUndo());
  footer_->enableFor(int(selectedIds().size()), run_.running());
}

void MainWindow::showDetails() {
  const QModelIndex current = table_->currentIndex();
  details_->showRow(current);
  grid_->showKit(current);
  const QVariant out = current.siblingAtColumn(PresetList::openColumn).data(PresetList::outRole);
  openCurrent_->setVisible(out.isValid());
  if (out.isValid()) {
    const QString name = QStringLiteral("Open %1 in Live").arg(current.data(PresetList::titleRole).toString());
    if (openCurrent_->accessibleName() != name) openCurrent_->setAccessibleName(name);
  }
}

void MainWindow::focusUndo() {
  for (QPushButton* undo : {footer_->undoButton(), empty_->undoButton()})
    if (undo->isVisible()) return undo->setFocus(Qt::OtherFocusReason);
}

void MainWindow::offerVersions() {
  // With two or more Lives the button lists them, newest first; with one or none it opens at once.
  const QList<LiveApp>& apps = live_.apps();
  openCurrent_->setToolTip(openInLiveHelp(apps) + QStringLiteral(" (Ctrl+O)"));
  openCurrent_->setAccessibleDescription(openCurrent_->toolTip());
  delete openCurrent_->menu();
  openCurrent_->setMenu(nullptr);
  if (apps.size() < 2) return;
  auto* versions = new QMenu(openCurrent_);
  addVersionActions(versions, apps, this, [this](const LiveApp& app) {
    const QVariant out = table_->currentIndex().siblingAtColumn(PresetList::openColumn).data(PresetList::outRole);
    if (out.isValid()) openInLive(out.toString(), app);
  });
  openCurrent_->setMenu(versions);
}

QSet<QString> MainWindow::selectedIds() const { return table_->selectedIds(); }

void MainWindow::openInLive(const QString& setPath, const std::optional<LiveApp>& app) {
  const std::optional<LiveApp> chosen = appToOpenWith(app, live_.apps());
  if (openSet(setPath, chosen)) return;
  Notices(run_).setNotOpened(setPath, chosen ? std::optional(chosen->name) : std::nullopt);
}

void MainWindow::reveal(const QString& path) {
  if (revealInFileManager(path)) return;
  Notices(run_).notShown(path);
}

void MainWindow::convertAsking() {
  // A press meant for Stop that lands just after the run ended starts no new one.
  if (run_.running() || run_.justEnded() || list_.convertibleCount() == 0) return;
  const QPointer<QWidget> from = QApplication::focusWidget();
  if (chooseOutput_()) convertReadyAsking(this, runner_);
  showFooter();
  // A control the run disables (Rename…, Remove) hands its focus to Stop, not to its neighbour.
  if (run_.running() && from && !from->isEnabled()) header_->convertButton()->setFocus(Qt::OtherFocusReason);
}

void MainWindow::startRename(const QString& id) {
  const QModelIndex row = list_.index(int(list_.indexOf(id)), PresetList::presetColumn);
  auto* dialog = new RenameDialog(row.data(PresetList::titleRole).toString(), this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog, &QDialog::accepted, this, [this, dialog, id] { list_.rename(id, dialog->text()); });
  // Renamed, refused or cancelled, the user carries on from the control they were on.
  const QPointer<QWidget> from = QApplication::focusWidget();
  connect(dialog, &QDialog::finished, this, [from] {
    if (from && from->isVisible()) from->setFocus(Qt::OtherFocusReason);
  });
  dialog->open();
}

void MainWindow::rememberLayoutIn(QSettings& settings) {
  layoutSettings_ = &settings;
  const int height = settings.value(QStringLiteral("detailsHeight"), kDefaultDetailsHeight).toInt();
  const QList<int> sizes = splitter_->sizes();
  const int total = sizes.value(0) + sizes.value(1);
  splitter_->setSizes({std::max(0, total - height), height});
}

int MainWindow::detailsHeight() const { return splitter_->sizes().value(1); }

void MainWindow::setDropTargeted(bool targeted) { highlight_->setTargeted(targeted); }

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (localPaths(event->mimeData()).isEmpty()) return;
  // During a run the pointer shows that nothing can be dropped, and the notice says why.
  if (run_.running()) return Notices(run_).addWhileRunning();
  event->acceptProposedAction();
  setDropTargeted(true);
}

void MainWindow::dragLeaveEvent(QDragLeaveEvent*) { setDropTargeted(false); }

void MainWindow::dropEvent(QDropEvent* event) {
  setDropTargeted(false);
  event->acceptProposedAction();
  addPresets(list_, localPaths(event->mimeData()));
}

}  // namespace tessel::app
