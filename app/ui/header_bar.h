// The window's header: logo, "Tessel" with the tagline or the summary below it, the spinner
// while converting, "Add presets…" and the convert button.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace tessel::app {

class Spinner;

class HeaderBar : public QWidget {
  Q_OBJECT

 public:
  explicit HeaderBar(QWidget* parent = nullptr);

  // Shows the state of the list: its summary (the tagline when empty), the ready count and whether a run is on.
  void show(const QString& subtitle, int readyCount, bool running);
  // Returns the convert button, so the window can trigger it from the Return key.
  QPushButton* convertButton() const { return convert_; }

  // Returns the convert button's text for `readyCount` ready rows.
  static QString convertLabel(int readyCount);

 Q_SIGNALS:
  void addRequested();
  void convertRequested();

 private:
  QLabel* subtitle_;
  Spinner* spinner_;
  QPushButton* add_;
  QPushButton* convert_;
};

}  // namespace tessel::app
