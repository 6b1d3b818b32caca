// The conversion list as the window's table: its look and column widths, the "Open in Live"
// buttons of converted rows, sorting by the column titles, the row context menu, and the keys
// (Delete, the Menu key or Shift+F10, Ctrl+O, Enter) that reach every row action without a mouse.
// It reads as a list of presets: the current cell is always the preset's name, so moving through
// the rows a screen reader says each name, then the status and the figures (the model's column
// order; the header shows the columns in the places table_columns.def gives them).
#pragma once

#include <QList>
#include <QSet>
#include <QTableView>
#include <optional>

#include "live/live_app.h"

class QMenu;
class QTimer;

namespace tessel::app {

class LiveAppCatalog;
class PresetList;
class RunState;

class ConversionTable : public QTableView {
  Q_OBJECT

 public:
  // Shows `list`'s rows, with "Open in Live" for the versions `live` finds, and no row changes
  // while `run` runs; all three must outlive the table.
  ConversionTable(PresetList& list, const RunState& run, LiveAppCatalog& live, QWidget* parent = nullptr);

  // Returns the ids of the selected rows.
  QSet<QString> selectedIds() const;
  // Returns the context menu for the row at `position` in the viewport, selecting it unless it is
  // selected already; on empty space, the menu of no row. The caller owns the menu.
  QMenu* contextMenuAt(const QPoint& position);
  // Returns the context menu for the selected rows, as the keyboard opens it. The caller owns the menu.
  QMenu* contextMenuForSelection();
  // Removes the selected rows (unless a conversion runs) and makes the row after them current.
  void removeSelected();
  // Selects the rows whose ids are in `ids`, the first of them current.
  void selectIds(const QStringList& ids);
  // Opens the current row's set in the newest Live, when it has one.
  void openCurrent();

 Q_SIGNALS:
  // The user asked to open `setPath`: in `app`, or with none chosen in the newest Live.
  void openRequested(const QString& setPath, const std::optional<LiveApp>& app);
  // The user asked to see `path` in the file manager.
  void revealRequested(const QString& path);
  // The user asked to rename row `id`.
  void renameRequested(const QString& id);
  // Rows were removed from the list at the user's request.
  void removed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  bool event(QEvent* event) override;

 private:
  void setUpLook();
  void setUpColumns();
  void syncOpenButtons();
  void remakeOpenButtons();
  void sortByColumn(int column);
  void syncSpinner();
  void fitStatusColumn();
  QMenu* menuFor(const QList<int>& rows);
  void popUp(QMenu* menu, const QPoint& viewportPosition);

  PresetList& list_;
  const RunState& run_;
  LiveAppCatalog& live_;
  int sortColumn_;  // the column the list was last sorted by, and its order
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
  QTimer* spinnerTimer_;
};

}  // namespace tessel::app
