// The window's table over the conversion list: look, columns, sorting, "Open in Live" buttons,
// the row context menu and the keys for every row action, and the outline of the current row.
#include "ui/conversion_table.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <algorithm>

#include "live/live_apps.h"
#include "live/open_set.h"
#include "model/preset_list.h"
#include "model/run_state.h"
#include "model/table_columns.h"
#include "ui/cell_delegate.h"
#include "ui/current_cell.h"
#include "ui/focus_ring.h"
#include "ui/open_in_live_button.h"
#include "ui/palette.h"
#include "ui/sort_header.h"
#include "ui/status_delegate.h"

namespace tessel::app {

ConversionTable::ConversionTable(PresetList& list, const RunState& run, LiveAppCatalog& live, QWidget* parent)
    : QTableView(parent),
      list_(list),
      run_(run),
      live_(live),
      sortColumn_(PresetList::statusColumn),
      spinnerTimer_(new QTimer(this)) {
  setObjectName(QStringLiteral("table"));
  setAccessibleName(QStringLiteral("Presets"));
  setAccessibleDescription(QStringLiteral("The presets to convert, one per row"));
  setHorizontalHeader(new SortHeader(this));
  setModel(&list);
  setUpLook();
  setUpColumns();

  spinnerTimer_->setInterval(90);
  connect(spinnerTimer_, &QTimer::timeout, viewport(), qOverload<>(&QWidget::update));
  for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
    connect(&list, signal, this, [this] {
      syncOpenButtons();
      fitStatusColumn();
    });
  connect(&list, &QAbstractItemModel::modelReset, this, &ConversionTable::syncOpenButtons);
  connect(&list, &QAbstractItemModel::layoutChanged, this, &ConversionTable::syncOpenButtons);
  connect(&list, &QAbstractItemModel::dataChanged, this, [this] {
    syncOpenButtons();
    syncSpinner();
    fitStatusColumn();
  });
  syncOpenButtons();  // for the rows the list has already
  fitStatusColumn();
  syncSpinner();
  // The Live versions arrive from a background lookup; the buttons made before then are made again.
  connect(&live_, &LiveAppCatalog::ready, this, &ConversionTable::remakeOpenButtons);
  connect(this, &QTableView::doubleClicked, this, [this] {
    // The first selected row in list order, if it has a set.
    const QModelIndexList chosen = selectionModel()->selectedRows();
    if (chosen.isEmpty()) return;
    const QModelIndex first = *std::ranges::min_element(chosen, {}, &QModelIndex::row);
    if (const QVariant out = first.data(PresetList::outRole); out.isValid())
      Q_EMIT openRequested(out.toString(), std::nullopt);
  });
}

void ConversionTable::setUpLook() {
  setItemDelegate(new CellDelegate(CellDelegate::Digits::asTheFontHasThem, this));
  for (int c = 0; c < PresetList::columnCount_; ++c)
    if (tableColumn(c)->isFigure()) setItemDelegateForColumn(c, new CellDelegate(CellDelegate::Digits::tabular, this));
  setItemDelegateForColumn(PresetList::statusColumn, new StatusDelegate(this));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(false);  // Tab leaves the table; the arrows move within it
  setShowGrid(false);
  setWordWrap(false);
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::StrongFocus);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(30);
  // No stripes: the window colour shows through every row.
  setAlternatingRowColors(false);
  setStyleSheet(QStringLiteral("QTableView { background: transparent; }"
                               "QTableView::item { padding: 0 8px; border: none; }"
                               "QTableView::item:selected { background: %1; }"
                               "QHeaderView { background: transparent; }"
                               "QHeaderView::section { background: transparent; padding: 5px 11px; border: none; }")
                    .arg(selectionBlue().name()));
  viewport()->setAutoFillBackground(false);
}

void ConversionTable::setUpColumns() {
  QHeaderView* columns = horizontalHeader();
  columns->setSectionsClickable(true);
  columns->setSortIndicatorShown(true);
  columns->setSortIndicator(PresetList::statusColumn, Qt::AscendingOrder);
  columns->setHighlightSections(false);
  columns->setMinimumSectionSize(44);
  QFont headerFont = columns->font();
  headerFont.setPixelSize(12);
  columns->setFont(headerFont);
  // Each column takes its listed width, or more for its title with the sort arrow and for its
  // widest value, at this platform's font.
  const QFontMetrics titleMetrics(headerFont);
  const QFontMetrics valueMetrics(font());
  for (int c = 0; c < PresetList::columnCount_; ++c) {
    const TableColumn& column = *tableColumn(c);
    int width = std::max(column.width, titleMetrics.horizontalAdvance(column.titleText()) + 2 * 11 + 14);
    if (const QString widest = column.widestText(); !widest.isEmpty())
      width = std::max(width, valueMetrics.horizontalAdvance(widest) + 2 * 8 + 8);
    columns->resizeSection(c, width);
    if (column.look == ColumnLook::name) columns->setSectionResizeMode(c, QHeaderView::Stretch);
    if (column.isFigure()) columns->setSectionResizeMode(c, QHeaderView::Fixed);
  }
  // Shown in the listed places; screen readers read a row in model order, the name first.
  for (int place = 0; place < PresetList::columnCount_; ++place)
    for (int c = 0; c < PresetList::columnCount_; ++c)
      if (tableColumn(c)->place == place) columns->moveSection(columns->visualIndex(c), place);
  connect(columns, &QHeaderView::sectionClicked, this, &ConversionTable::sortByColumn);
}

QSet<QString> ConversionTable::selectedIds() const {
  QSet<QString> ids;
  for (const QModelIndex& index : selectionModel()->selectedRows())
    ids.insert(index.data(PresetList::idRole).toString());
  return ids;
}

void ConversionTable::syncOpenButtons() {
  for (int r = 0; r < list_.rowCount(); ++r) {
    const QModelIndex cell = list_.index(r, PresetList::openColumn);
    const bool converted = cell.data(PresetList::outRole).isValid();
    auto* holder = indexWidget(cell);
    if (!converted) {
      if (holder) setIndexWidget(cell, nullptr);
      continue;
    }
    const QString title = list_.index(r, PresetList::presetColumn).data(PresetList::titleRole).toString();
    const QString name = QStringLiteral("Open %1 in Live").arg(title);
    if (auto* button = holder ? holder->findChild<OpenInLiveButton*>() : nullptr) {
      // After a rename or a sort; screen readers hear of every naming, so only a new name is given.
      if (button->accessibleName() != name) button->setAccessibleName(name);
      continue;
    }
    holder = new QWidget;  // keeps the button at its own width, left in the cell
    auto* button = new OpenInLiveButton(live_.apps(), holder);
    button->ensurePolished();  // sized with the style sheet's padding, not without it
    button->setAccessibleName(name);
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(4, 3, 4, 3);
    line->addWidget(button);
    line->addStretch();
    const QPersistentModelIndex where(cell);
    connect(button, &OpenInLiveButton::openRequested, this, [this, where](const std::optional<LiveApp>& app) {
      if (const QVariant out = where.data(PresetList::outRole); out.isValid())
        Q_EMIT openRequested(out.toString(), app);
    });
    setIndexWidget(cell, holder);
    // The column grows to the widest button: the menu arrow and a wider font (Windows) need more.
    const int needed = holder->sizeHint().width();
    if (horizontalHeader()->sectionSize(PresetList::openColumn) < needed)
      horizontalHeader()->resizeSection(PresetList::openColumn, needed);
  }
}

void ConversionTable::remakeOpenButtons() {
  for (int r = 0; r < list_.rowCount(); ++r) setIndexWidget(list_.index(r, PresetList::openColumn), nullptr);
  syncOpenButtons();
}

void ConversionTable::syncSpinner() {
  bool converting = false;
  for (int r = 0; r < list_.rowCount() && !converting; ++r)
    converting =
        Status(list_.index(r, PresetList::statusColumn).data(PresetList::statusRole).toInt()) == Status::converting;
  if (converting && !spinnerTimer_->isActive()) spinnerTimer_->start();
  if (!converting) spinnerTimer_->stop();
}

void ConversionTable::fitStatusColumn() {
  // Wide enough for the longest status, such as "Converted · 2 things not carried over", never
  // below its usual width.
  int width = tableColumn(PresetList::statusColumn)->width;
  for (int r = 0; r < list_.rowCount(); ++r)
    width = std::max(width, sizeHintForIndex(list_.index(r, PresetList::statusColumn)).width());
  if (horizontalHeader()->sectionSize(PresetList::statusColumn) != width)
    horizontalHeader()->resizeSection(PresetList::statusColumn, width);
}

void ConversionTable::sortByColumn(int column) {
  // A column clicked again turns its order round; another one sorts ascending first. The header
  // shows the column the list is sorted by, which the unsortable last column never becomes.
  if (PresetList::sortField(column)) {
    sortOrder_ = column == sortColumn_ && sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sortColumn_ = column;
    list_.sort(column, sortOrder_);
  }
  horizontalHeader()->setSortIndicator(sortColumn_, sortOrder_);
}

void ConversionTable::removeSelected() {
  const QModelIndexList chosen = selectionModel()->selectedRows();
  if (chosen.isEmpty()) return;
  const int first = std::ranges::min_element(chosen, {}, &QModelIndex::row)->row();
  const bool removed = !run_.running();
  list_.remove(selectedIds());  // ignored while a conversion runs
  if (!removed || list_.rowCount() == 0) {
    selectionModel()->clearSelection();
    if (removed) Q_EMIT this->removed();
    return;
  }
  // The row that took the place of the first removed one is where the arrows carry on.
  const QModelIndex next = list_.index(std::min(first, list_.rowCount() - 1), 0);
  selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  Q_EMIT this->removed();
}

void ConversionTable::selectIds(const QStringList& ids) {
  selectionModel()->clearSelection();
  QModelIndex first;
  for (const QString& id : ids) {
    const qsizetype at = list_.indexOf(id);
    if (at < 0) continue;
    const QModelIndex row = list_.index(int(at), PresetList::presetColumn);
    if (!first.isValid() || row.row() < first.row()) first = row;
    selectionModel()->select(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  if (!first.isValid()) return;
  selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
  scrollTo(first);
}

void ConversionTable::openCurrent() {
  const QModelIndex current = currentIndex();
  if (!current.isValid()) return;
  if (const QVariant out = current.siblingAtColumn(PresetList::openColumn).data(PresetList::outRole); out.isValid())
    Q_EMIT openRequested(out.toString(), std::nullopt);
}

QMenu* ConversionTable::contextMenuAt(const QPoint& position) {
  const QModelIndex clicked = indexAt(position);
  QList<int> rows;
  if (clicked.isValid()) {
    if (!selectionModel()->isRowSelected(clicked.row()))
      selectionModel()->setCurrentIndex(clicked, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    for (const QModelIndex& index : selectionModel()->selectedRows()) rows.append(index.row());
  }
  return menuFor(rows);
}

QMenu* ConversionTable::contextMenuForSelection() {
  if (!selectionModel()->hasSelection() && currentIndex().isValid())
    selectionModel()->select(currentIndex(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  QList<int> rows;
  for (const QModelIndex& index : selectionModel()->selectedRows()) rows.append(index.row());
  return menuFor(rows);
}

QMenu* ConversionTable::menuFor(const QList<int>& rows) {
  QSet<QString> ids;
  for (int r : rows) ids.insert(list_.index(r, 0).data(PresetList::idRole).toString());
  auto* menu = new QMenu(this);
  if (rows.size() == 1) {
    const QModelIndex row = list_.index(rows.first(), PresetList::openColumn);
    if (const QVariant out = row.data(PresetList::outRole); out.isValid()) {
      const QString set = out.toString();
      const QList<LiveApp>& apps = live_.apps();
      if (apps.size() >= 2) {
        QMenu* versions = menu->addMenu(QStringLiteral("Open in Live"));
        addVersionActions(versions, apps, this, [this, set](const LiveApp& app) { Q_EMIT openRequested(set, app); });
      } else {
        QAction* open = menu->addAction(QStringLiteral("Open in Live"), this,
                                        [this, set] { Q_EMIT openRequested(set, std::nullopt); });
        open->setShortcut(QKeySequence::Open);
      }
      menu->addAction(revealText(runningDesktop()), this, [this, set] { Q_EMIT revealRequested(set); });
    }
    const QString id = row.data(PresetList::idRole).toString();
    menu->addAction(QStringLiteral("Rename\u2026"), this, [this, id] { Q_EMIT renameRequested(id); })
        ->setEnabled(!run_.running());
  }
  const QString remove =
      rows.size() <= 1 ? QStringLiteral("Remove from list") : QStringLiteral("Remove %1 presets").arg(rows.size());
  QAction* removal = menu->addAction(remove, this, [this, ids] {
    // The menu's rows, which a click may have made the selection.
    selectionModel()->clearSelection();
    for (int r = 0; r < list_.rowCount(); ++r)
      if (const QModelIndex row = list_.index(r, 0); ids.contains(row.data(PresetList::idRole).toString()))
        selectionModel()->select(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (ids.isEmpty()) return;
    removeSelected();
  });
  removal->setEnabled(!run_.running() || ids.isEmpty());
  return menu;
}

void ConversionTable::popUp(QMenu* menu, const QPoint& viewportPosition) {
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(viewport()->mapToGlobal(viewportPosition));
}

void ConversionTable::contextMenuEvent(QContextMenuEvent* event) {
  if (event->reason() == QContextMenuEvent::Keyboard) {
    const QRect current = visualRect(currentIndex().siblingAtColumn(PresetList::presetColumn));
    popUp(contextMenuForSelection(), current.isValid() ? current.bottomLeft() : QPoint(0, 0));
  } else {
    popUp(contextMenuAt(event->pos()), event->pos());
  }
  event->accept();
}

void ConversionTable::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Delete) || event->key() == Qt::Key_Backspace) {
    // Tabbing in makes a row current without selecting it: Delete then removes that row.
    if (!selectionModel()->hasSelection() && currentIndex().isValid())
      selectionModel()->select(currentIndex(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    removeSelected();
    return event->accept();
  }
  const bool menuKey =
      event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
  if (menuKey) {
    QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, QPoint(), QPoint());
    contextMenuEvent(&keyboard);
    return event->accept();
  }
  // Enter opens the current row's set when it has one, and does nothing otherwise, nor just after
  // a run, when the row the key was meant for may have become a converted one.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (!run_.justEnded()) openCurrent();
    return event->accept();
  }
  QTableView::keyPressEvent(event);
}

void ConversionTable::mousePressEvent(QMouseEvent* event) {
  // A click on empty space selects nothing and leaves no current row behind.
  if (!indexAt(event->position().toPoint()).isValid()) {
    selectionModel()->clear();
    return event->accept();
  }
  QTableView::mousePressEvent(event);
}

void ConversionTable::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  if (!hasFocus() || !currentIndex().isValid()) return;
  const int row = currentIndex().row();
  QPainter painter(viewport());
  drawFocusRing(painter, QRectF(0, rowViewportPosition(row), viewport()->width(), rowHeight(row)));
}

void ConversionTable::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  // Coming in with Tab, the outline shows where the arrows start.
  if (!currentIndex().isValid() && list_.rowCount() > 0)
    selectionModel()->setCurrentIndex(list_.index(0, PresetList::presetColumn), QItemSelectionModel::NoUpdate);
  viewport()->update();
  // The table's own focus event is told after this one; the preset under the cursor is told last.
  tellCurrentCellLater(this);
}

void ConversionTable::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  // A notice appearing below makes the table lower: the current row stays in view.
  if (event->size().height() < event->oldSize().height() && currentIndex().isValid()) scrollTo(currentIndex());
}

void ConversionTable::focusOutEvent(QFocusEvent* event) {
  QTableView::focusOutEvent(event);
  viewport()->update();
}

void ConversionTable::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  // Whichever cell a click or a key lands on, the preset's name is the one that has the focus.
  if (current.isValid() && current.column() != PresetList::presetColumn) {
    selectionModel()->setCurrentIndex(current.siblingAtColumn(PresetList::presetColumn), QItemSelectionModel::NoUpdate);
    return;
  }
  // QTableView tells screen readers of a new current cell even without the focus; only the focused table may.
  if (hasFocus())
    QTableView::currentChanged(current, previous);
  else
    QAbstractItemView::currentChanged(current, previous);
  viewport()->update();
}

QModelIndex ConversionTable::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  // A list moves by rows: Home and End go to the first and last preset, not along the row.
  const int last = list_.rowCount() - 1;
  if (last < 0) return {};
  if (action == MoveHome) return list_.index(0, PresetList::presetColumn);
  if (action == MoveEnd) return list_.index(last, PresetList::presetColumn);
  if (action == MoveLeft || action == MoveRight) return currentIndex();
  return QTableView::moveCursor(action, modifiers);
}

bool ConversionTable::event(QEvent* event) {
  // Enter in the table is the table's own, ahead of the window's default button.
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
      event->accept();
      return true;
    }
  }
  return QTableView::event(event);
}

}  // namespace tessel::app
