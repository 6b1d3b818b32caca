// The Tessel window over the conversion list: header, the empty state or the table with its
// footer, drag and drop of folders, renaming, converting and opening the converted sets.
#pragma once

#include <QList>
#include <QSet>
#include <QWidget>
#include <functional>

#include "live/live_apps.h"
#include "model/converter.h"
#include "model/output_folder.h"
#include "model/row_sort.h"
#include "runner/conversion_runner.h"

class QMenu;
class QStackedWidget;
class QTableView;
class QTimer;

namespace tessel::app {

class DropHighlight;
class EmptyState;
class FooterBar;
class HeaderBar;
class RowTableModel;

class MainWindow : public QWidget {
  Q_OBJECT

 public:
  // Shows `converter`'s list; all four must outlive the window.
  MainWindow(Converter& converter, ConversionRunner& runner, OutputFolder& output, LiveAppCatalog& live,
             QWidget* parent = nullptr);

  // Asks for the output folder, then converts the ready rows; cancelling starts nothing.
  void convertAsking();
  // Opens the rename dialog for row `id`, starting with its title.
  void startRename(const QString& id);
  // Returns the ids of the selected rows.
  QSet<QString> selectedIds() const;
  // Returns the context menu for the rows at `position` in the table's viewport, selecting the row there.
  QMenu* contextMenuAt(const QPoint& position);
  // Shows or hides the drop outline, as a drag with files over the window does.
  void setDropTargeted(bool targeted);
  // Replaces the output folder dialog, for tests; it returns true when a folder was confirmed.
  void setOutputChooser(std::function<bool()> chooser) { chooseOutput_ = std::move(chooser); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QWidget* buildTablePage();
  void connectControls();
  void refresh();
  void syncOpenButtons();
  void sortByColumn(int column);
  void removeRows(const QSet<QString>& ids);
  void clearSelection();
  void openFirstConverted();
  void openInLive(const QString& setPath, const std::optional<LiveApp>& app);

  Converter& converter_;
  ConversionRunner& runner_;
  OutputFolder& output_;
  LiveAppCatalog& live_;
  std::function<bool()> chooseOutput_;
  QList<SortKey> sortOrder_{{SortField::status, Qt::AscendingOrder}};

  HeaderBar* header_;
  QStackedWidget* body_;
  EmptyState* empty_;
  QTableView* table_;
  RowTableModel* model_;
  FooterBar* footer_;
  DropHighlight* highlight_;
  QTimer* spinnerTimer_;
};

}  // namespace tessel::app
