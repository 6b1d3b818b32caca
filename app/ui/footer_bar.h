// The footer under the table: the notice in orange, then "Save to" with the output folder
// button and "Drum pads" with the choice of layout, and the buttons "Rename…", "Remove", "Show in Finder" (the
// platform's word for it) and "Clear list".
#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

namespace tessel::app {

class AnnouncedLabel;
class PathButton;

class FooterBar : public QWidget {
  Q_OBJECT

 public:
  explicit FooterBar(QWidget* parent = nullptr);

  // Shows `notice` (hidden when empty) and `folder` as the output folder, whose full path is `fullPath`.
  void showTexts(const QString& notice, const QString& folder, const QString& fullPath);
  // Has screen readers speak the notice shown, as it appears or appears again.
  void announceNotice();
  // Shows "Undo" beside the notice, or hides it.
  void showUndo(bool shown);
  // Returns the "Undo" button beside the notice.
  QPushButton* undoButton() const { return undo_; }
  // Enables the buttons for `selected` selected rows and whether a run is on.
  void enableFor(int selected, bool running);
  // Shows the drum pad layout: one Drum Rack, or a track each.
  void showDrumRack(bool drumRack);

 Q_SIGNALS:
  void chooseFolderRequested();
  // The user chose a drum pad layout.
  void drumRackChosen(bool drumRack);
  void renameRequested();
  void removeRequested();
  void showFolderRequested();
  void clearRequested();
  void undoRequested();

 private:
  AnnouncedLabel* notice_;
  PathButton* folder_;
  QComboBox* drumPads_;
  QPushButton* rename_;
  QPushButton* remove_;
  QPushButton* clear_;
  QPushButton* undo_;
};

}  // namespace tessel::app
