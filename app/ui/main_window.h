// The Tessel window over the conversion list: header, the empty state or the table with the
// details area and the footer, drag and drop of folders, renaming, converting and stopping, and
// opening the converted sets, with a one-line notice when that fails.
#pragma once

#include <QElapsedTimer>
#include <QSet>
#include <QWidget>
#include <functional>
#include <optional>

#include "live/live_apps.h"
#include "model/output_folder.h"
#include "model/preset_list.h"
#include "model/run_state.h"
#include "runner/conversion_runner.h"

class QPushButton;
class QSettings;
class QSplitter;
class QStackedWidget;

namespace tessel::app {

class ConversionTable;
class DetailsPane;
class DropHighlight;
class EmptyState;
class FooterBar;
class PadGrid;
class HeaderBar;

class MainWindow : public QWidget {
  Q_OBJECT

 public:
  // Shows `list` and the state of its runs, `run`; all five must outlive the window.
  MainWindow(PresetList& list, RunState& run, ConversionRunner& runner, OutputFolder& output, LiveAppCatalog& live,
             QWidget* parent = nullptr);

  // Returns the table of the list.
  ConversionTable* table() const { return table_; }
  // Asks for the output folder, then converts the ready rows; cancelling starts nothing.
  void convertAsking();
  // Opens the rename dialog for row `id`, starting with its title.
  void startRename(const QString& id);
  // Returns the ids of the selected rows.
  QSet<QString> selectedIds() const;
  // Keeps the height of the details area in `settings` (which must outlive the window) and starts with the one kept.
  void rememberLayoutIn(QSettings& settings);
  // Returns the height of the details area.
  int detailsHeight() const;
  // Shows or hides the drop outline, as a drag with files over the window does.
  void setDropTargeted(bool targeted);
  // Replaces the output folder dialog, for tests; it returns true when a folder was confirmed.
  void setOutputChooser(std::function<bool()> chooser) { chooseOutput_ = std::move(chooser); }
  // Opens `setPath` in `app` (none: the newest Live); when that fails the notice says so.
  void openInLive(const QString& setPath, const std::optional<LiveApp>& app);
  // Shows `path` in the file manager; when that fails the notice says so.
  void reveal(const QString& path);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QWidget* buildTablePage();
  void connectControls();
  void connectList();
  void showHeader();
  void showBody();
  void showFooter();
  void showDetails();
  void offerVersions();
  void focusUndo();

  PresetList& list_;
  RunState& run_;
  ConversionRunner& runner_;
  OutputFolder& output_;
  LiveAppCatalog& live_;
  std::function<bool()> chooseOutput_;

  HeaderBar* header_;
  QStackedWidget* body_;
  EmptyState* empty_;
  ConversionTable* table_;
  static constexpr int kDefaultDetailsHeight = 150;
  static constexpr int kSummaryDelay = 1000;  // from a run's end to its summary being said, in ms
  QElapsedTimer progressSaid_;                // since the run's progress was last said

  QSplitter* splitter_;
  QSettings* layoutSettings_ = nullptr;
  DetailsPane* details_;
  PadGrid* grid_;
  QPushButton* openCurrent_;  // "Open in Live" for the current row, beside the details
  FooterBar* footer_;
  DropHighlight* highlight_;
};

}  // namespace tessel::app
