// The footer under the table: the notice in orange, then "Save to" with the output folder
// button, and the buttons "Rename…", "Remove", "Show in Finder" (the
// platform's word for it) and "Clear list".
#pragma once

#include <QWidget>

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
  // Shows "Undo" beside the notice, or hides it.
  void showUndo(bool shown);
  // Enables the buttons for `selected` selected rows and whether a run is on.
  void enableFor(int selected, bool running);

 Q_SIGNALS:
  void chooseFolderRequested();
  void renameRequested();
  void removeRequested();
  void showFolderRequested();
  void clearRequested();
  void undoRequested();

 private:
  AnnouncedLabel* notice_;
  PathButton* folder_;
  QPushButton* rename_;
  QPushButton* remove_;
  QPushButton* clear_;
  QPushButton* undo_;
};

}  // namespace tessel::app
