// The window's header: logo, "Tessel" with the tagline or the summary below it, the spinner
// while converting, "Add presets…" and the convert button, which is the Stop button during a run.
#pragma once

#include <QWidget>

class QPushButton;

namespace tessel::app {

class AnnouncedLabel;
class Spinner;

class HeaderBar : public QWidget {
  Q_OBJECT

 public:
  explicit HeaderBar(QWidget* parent = nullptr);

  // Shows the state of the list: the subtitle, the number of rows to convert and whether a run is on
  // (then the convert button reads "Stop" and stops it).
  // `stopping`: Stop was pressed and the converter has not ended yet ("Stopping…", disabled).
  void show(const QString& subtitle, int convertibleCount, bool running, bool stopping = false);
  // Has screen readers speak the subtitle shown: the run's progress at a milestone, or its summary.
  void announceSubtitle();
  // Returns the convert button, so the window can trigger it from its shortcut.
  QPushButton* convertButton() const { return convert_; }

  // Returns the convert button's text for `convertibleCount` rows to convert.
  static QString convertLabel(int convertibleCount);
  // Returns the subtitle of a run at preset `current` of `total`, e.g. "Converting 2 of 5…".
  static QString progressText(int current, int total);
  // Returns true when reaching preset `current` of `total` is worth saying, `sinceSaid` ms after
  // the run's progress was last said (negative when not yet): the first preset, and each further
  // quarter of the run once kProgressGap has passed, so that a fast run is not heard as a burst.
  static bool isMilestone(int current, int total, qint64 sinceSaid);
  static constexpr qint64 kProgressGap = 3000;

 Q_SIGNALS:
  void addRequested();
  void convertRequested();
  void stopRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  AnnouncedLabel* subtitle_;
  Spinner* spinner_;
  QPushButton* add_;
  QPushButton* convert_;
  bool running_ = false;
  bool convertUsable_ = false;  // the button acts when pressed (it may be enabled only while it has the focus)
};

}  // namespace tessel::app
