#include "ui/main_window.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "live/open_set.h"
#include "model/summary.h"
#include "ui/choose_output.h"
#include "ui/cell_delegate.h"
#include "ui/drop_highlight.h"
#include "ui/empty_state.h"
#include "ui/footer_bar.h"
#include "ui/header_bar.h"
#include "ui/open_in_live_button.h"
#include "ui/palette.h"
#include "ui/rename_dialog.h"
#include "ui/sort_header.h"
#include "ui/row_table_model.h"
#include "ui/status_delegate.h"

namespace tessel::app {
namespace {

// Returns the local paths among the dragged items, in their order.
QStringList localPaths(const QMimeData* data) {
  QStringList paths;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) paths.append(url.toLocalFile());
  return paths;
}

}  // namespace

MainWindow::MainWindow(Converter& converter, ConversionRunner& runner, OutputFolder& output, LiveAppCatalog& live,
                       QWidget* parent)
    : QWidget(parent), converter_(converter), runner_(runner), output_(output), live_(live) {
  setObjectName(QStringLiteral("mainWindow"));
  setWindowTitle(QStringLiteral("Tessel"));
  setWindowIcon(QIcon(QStringLiteral(":/logo.png")));
  setMinimumSize(720, 440);
  resize(860, 540);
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

  spinnerTimer_ = new QTimer(this);
  spinnerTimer_->setInterval(90);
  connect(spinnerTimer_, &QTimer::timeout, table_->viewport(), qOverload<>(&QWidget::update));

  connectControls();
  refresh();
  // The Live versions arrive from a background lookup; the controls made before then are made again.
  connect(&live_, &LiveAppCatalog::ready, this, [this] {
    for (int r = 0; r < model_->rowCount(); ++r) table_->setIndexWidget(model_->index(r, RowTableModel::openColumn), nullptr);
    syncOpenButtons();
  });
  live_.start();
}

void MainWindow::connectControls() {
  connect(header_, &HeaderBar::addRequested, this, [this] {
    if (const QStringList folders = pickFolders(this); !folders.isEmpty()) converter_.add(folders);
  });
  connect(header_, &HeaderBar::convertRequested, this, &MainWindow::convertAsking);
  for (const auto key : {Qt::Key_Return, Qt::Key_Enter})
    connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, header_->convertButton(),
            &QPushButton::animateClick);

  connect(footer_, &FooterBar::chooseFolderRequested, this, [this] {
    chooseOutput_();
    refresh();
  });
  connect(footer_, &FooterBar::renameRequested, this, [this] {
    if (const QSet<QString> ids = selectedIds(); ids.size() == 1) startRename(*ids.begin());
  });
  connect(footer_, &FooterBar::removeRequested, this, [this] { removeRows(selectedIds()); });
  connect(footer_, &FooterBar::showFolderRequested, this, [this] { openFolder(output_.outputRoot()); });
  connect(footer_, &FooterBar::clearRequested, this, [this] {
    converter_.clear();
    clearSelection();
  });

  for (auto signal : {&Converter::rowsInserted, &Converter::rowsRemoved, &Converter::layoutChanged,
                      &Converter::noticeChanged})
    connect(&converter_, signal, this, &MainWindow::refresh);
  connect(&converter_, &Converter::rowChanged, this, &MainWindow::refresh);
  connect(&converter_, &Converter::runningChanged, this, &MainWindow::refresh);
  connect(&converter_, &Converter::progressChanged, this, &MainWindow::refresh);
}

QWidget* MainWindow::buildTablePage() {
  auto* page = new QWidget(this);
  model_ = new RowTableModel(converter_, this);
  table_ = new QTableView(page);
  table_->setObjectName(QStringLiteral("table"));
  table_->setHorizontalHeader(new SortHeader(table_));
  table_->setModel(model_);
  table_->setItemDelegate(new CellDelegate(CellDelegate::Digits::asTheFontHasThem, table_));
  for (int c = RowTableModel::padsColumn; c <= RowTableModel::missingColumn; ++c)
    table_->setItemDelegateForColumn(c, new CellDelegate(CellDelegate::Digits::tabular, table_));
  table_->setItemDelegateForColumn(RowTableModel::statusColumn, new StatusDelegate(table_));
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setContextMenuPolicy(Qt::CustomContextMenu);
  table_->setShowGrid(false);
  table_->setWordWrap(false);
  table_->setFrameShape(QFrame::NoFrame);
  table_->setFocusPolicy(Qt::StrongFocus);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setDefaultSectionSize(30);
  // No stripes: the window colour shows through every row.
  table_->setAlternatingRowColors(false);
  table_->setStyleSheet(QStringLiteral(
      "QTableView { background: transparent; }"
      "QTableView::item { padding: 0 8px; border: none; }"
      "QTableView::item:selected { background: #0a5fc8; }"
      "QHeaderView { background: transparent; }"
      "QHeaderView::section { background: transparent; color: rgba(255,255,255,0.6); padding: 5px 11px;"
      "  border: none; border-bottom: 1px solid rgba(255,255,255,0.14); }"));
  table_->viewport()->setAutoFillBackground(false);

  QHeaderView* columns = table_->horizontalHeader();
  columns->setSectionsClickable(true);
  columns->setSortIndicatorShown(true);
  columns->setSortIndicator(RowTableModel::statusColumn, Qt::AscendingOrder);
  columns->setHighlightSections(false);
  columns->setMinimumSectionSize(44);
  QFont headerFont = columns->font();
  headerFont.setPixelSize(12);
  columns->setFont(headerFont);
  // The narrow number columns grow just enough for their title with the sort arrow, and for a
  // tempo such as 120.5, at this platform's font.
  const QFontMetrics titleMetrics(headerFont);
  const int tempoWidth = QFontMetrics(table_->font()).horizontalAdvance(QStringLiteral("888.88")) + 2 * 8 + 8;
  // The "Open in Live" column takes its minimum, so Preset keeps 160 at the smallest window size.
  const QList<int> widths{140, 220, 44, 54, 44, 58, 110};
  for (int c = 0; c < widths.size(); ++c) {
    const QString title = model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    int width = std::max(widths[c], titleMetrics.horizontalAdvance(title) + 2 * 11 + 14);
    if (c == RowTableModel::bpmColumn) width = std::max(width, tempoWidth);
    columns->resizeSection(c, width);
  }
  columns->setSectionResizeMode(RowTableModel::presetColumn, QHeaderView::Stretch);
  for (int c : {int(RowTableModel::padsColumn), int(RowTableModel::scenesColumn), int(RowTableModel::bpmColumn),
                int(RowTableModel::missingColumn)})
    columns->setSectionResizeMode(c, QHeaderView::Fixed);
  connect(columns, &QHeaderView::sectionClicked, this, &MainWindow::sortByColumn);

  connect(table_, &QTableView::doubleClicked, this, &MainWindow::openFirstConverted);
  connect(table_, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
    QMenu* menu = contextMenuAt(position);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(table_->viewport()->mapToGlobal(position));
  });
  connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &MainWindow::refresh);
  table_->installEventFilter(this);             // the delete key
  table_->viewport()->installEventFilter(this);  // clicks on empty space

  footer_ = new FooterBar(page);
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(table_, 1);
  column->addWidget(footer_);
  return page;
}

void MainWindow::refresh() {
  const bool running = converter_.running();
  const bool empty = converter_.rows().isEmpty();
  const auto [current, total] = converter_.progress();
  const QString subtitle = running && total > 0 ? HeaderBar::progressText(current, total)
                           : empty            ? QStringLiteral("Blackbox presets to Ableton Live sets")
                                              : summary(converter_.rows());
  header_->show(subtitle, converter_.convertibleCount(), running);
  body_->setCurrentIndex(empty ? 0 : 1);
  const QString notice = converter_.notice().value_or(QString());
  empty_->setNotice(notice);
  footer_->showTexts(notice, OutputFolder::displayForm(output_.outputRoot(), QDir::homePath()));
  footer_->enableFor(int(selectedIds().size()), running);
  const bool converting = std::ranges::any_of(converter_.rows(), [](const Row& r) { return r.status == Status::converting; });
  if (converting && !spinnerTimer_->isActive()) spinnerTimer_->start();
  if (!converting) spinnerTimer_->stop();
  syncOpenButtons();
}

void MainWindow::syncOpenButtons() {
  for (int r = 0; r < model_->rowCount(); ++r) {
    const QModelIndex cell = model_->index(r, RowTableModel::openColumn);
    const bool converted = cell.data(RowTableModel::outRole).isValid();
    if (converted == (table_->indexWidget(cell) != nullptr)) continue;
    if (!converted) {
      table_->setIndexWidget(cell, nullptr);
      continue;
    }
    auto* holder = new QWidget;  // keeps the button at its own width, left in the cell
    auto* button = new OpenInLiveButton(live_.apps(), holder);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(4, 3, 4, 3);
    row->addWidget(button);
    row->addStretch();
    const QPersistentModelIndex where(cell);
    connect(button, &OpenInLiveButton::openRequested, this, [this, where](const std::optional<LiveApp>& app) {
      if (const QVariant out = where.data(RowTableModel::outRole); out.isValid()) openInLive(out.toString(), app);
    });
    table_->setIndexWidget(cell, holder);
  }
}

void MainWindow::sortByColumn(int column) {
  QHeaderView* columns = table_->horizontalHeader();
  if (const std::optional<SortField> field = RowTableModel::sortField(column)) {
    sortOrder_ = withFirstKey(sortOrder_, *field);
    converter_.sort(sortOrder_);
  }
  const SortKey first = sortOrder_.first();
  for (int c = 0; c < model_->columnCount(); ++c)
    if (RowTableModel::sortField(c) == first.field) columns->setSortIndicator(c, first.order);
}

QSet<QString> MainWindow::selectedIds() const {
  QSet<QString> ids;
  for (const QModelIndex& index : table_->selectionModel()->selectedRows())
    ids.insert(index.data(RowTableModel::idRole).toString());
  return ids;
}

void MainWindow::removeRows(const QSet<QString>& ids) {
  converter_.remove(ids);  // ignored while a conversion runs
  clearSelection();
}

void MainWindow::clearSelection() {
  // Without a current cell, no row takes over the focus of the ones that went away.
  table_->selectionModel()->clear();
}

void MainWindow::openFirstConverted() {
  const QModelIndexList chosen = table_->selectionModel()->selectedRows();
  if (chosen.isEmpty()) return;
  const QModelIndex first =
      *std::ranges::min_element(chosen, [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  if (const QVariant out = first.data(RowTableModel::outRole); out.isValid())
    openInLive(out.toString(), std::nullopt);
}

QMenu* MainWindow::contextMenuAt(const QPoint& position) {
  const QModelIndex clicked = table_->indexAt(position);
  QList<int> rows;
  if (clicked.isValid()) {
    if (!table_->selectionModel()->isRowSelected(clicked.row())) table_->selectRow(clicked.row());
    for (const QModelIndex& index : table_->selectionModel()->selectedRows()) rows.append(index.row());
  }
  QSet<QString> ids;
  for (int r : rows) ids.insert(converter_.rows()[r].id);

  auto* menu = new QMenu(this);
  if (rows.size() == 1) {
    const Row row = converter_.rows()[rows.first()];
    menu->addAction(QStringLiteral("Rename\u2026"), this, [this, id = row.id] { startRename(id); });
    if (row.out)
      menu->addAction(revealText(runningDesktop()), this, [out = *row.out] { revealInFileManager(out); });
  }
  const QString remove =
      rows.size() <= 1 ? QStringLiteral("Remove from list") : QStringLiteral("Remove %1 presets").arg(rows.size());
  menu->addAction(remove, this, [this, ids] { removeRows(ids); });
  return menu;
}

void MainWindow::openInLive(const QString& setPath, const std::optional<LiveApp>& app) {
  openSet(setPath, appToOpenWith(app, live_.apps()));
}

void MainWindow::convertAsking() {
  if (converter_.running() || converter_.convertibleCount() == 0) return;
  if (chooseOutput_()) runner_.convertReady();
  refresh();
}

void MainWindow::startRename(const QString& id) {
  const qsizetype index = converter_.indexOf(id);
  auto* dialog = new RenameDialog(index >= 0 ? converter_.rows()[index].title() : QString(), this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  connect(dialog, &QDialog::accepted, this, [this, dialog, id] { converter_.rename(id, dialog->text()); });
  dialog->open();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == table_->viewport() && event->type() == QEvent::MouseButtonPress) {
    if (!table_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).isValid()) {
      clearSelection();
      return true;
    }
  }
  if (watched == table_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Delete) || key->key() == Qt::Key_Backspace) {
      if (!selectedIds().isEmpty()) removeRows(selectedIds());
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void MainWindow::setDropTargeted(bool targeted) { highlight_->setTargeted(targeted); }

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (localPaths(event->mimeData()).isEmpty()) return;
  event->acceptProposedAction();
  setDropTargeted(true);
}

void MainWindow::dragLeaveEvent(QDragLeaveEvent*) { setDropTargeted(false); }

void MainWindow::dropEvent(QDropEvent* event) {
  setDropTargeted(false);
  event->acceptProposedAction();
  converter_.add(localPaths(event->mimeData()));
}

}  // namespace tessel::app
