// What the window shows while the list is empty: a dashed drop area with a tray symbol, the
// invitation to drop presets and, when there is one, the notice in orange.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace tessel::app {

class AnnouncedLabel;

class EmptyState : public QWidget {
  Q_OBJECT

 public:
  explicit EmptyState(QWidget* parent = nullptr);
  // Shows `notice` below the texts, or hides the line when it is empty.
  void setNotice(const QString& notice);
  // Has screen readers speak the notice shown, as it appears or appears again.
  void announceNotice();
  // Shows "Undo" below the notice, or hides it.
  void showUndo(bool shown);
  // Returns the "Undo" button.
  QPushButton* undoButton() const { return undo_; }

 Q_SIGNALS:
  void undoRequested();

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QLabel* symbol_;
  AnnouncedLabel* notice_;
  QPushButton* undo_;
};

}  // namespace tessel::app
