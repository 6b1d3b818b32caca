// The state of a conversion run as the window shows it: whether the converter runs, how far it
// has got, and the one-line notice for the user, each announced by a signal when it changes.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <optional>
#include <utility>

namespace tessel::app {

class RunState : public QObject {
  Q_OBJECT

 public:
  explicit RunState(QObject* parent = nullptr);

  // Returns true while a converter process runs.
  bool running() const { return running_; }
  // Returns the run's progress: the preset being converted (1-based, 0 before the first) and the run's size.
  std::pair<int, int> progress() const { return progress_; }
  // Returns the message for the user, if there is one.
  const std::optional<QString>& notice() const { return notice_; }
  // Returns true for a moment after a run ended: a key pressed for the run's controls (Stop, or
  // Enter on a row that was converting) may land after the end has changed what it does, and
  // must then do nothing.
  bool justEnded() const { return ended_.isValid() && !ended_.hasExpired(kSettleTime); }
  // How long after a run keys meant for it are ignored, in milliseconds.
  static constexpr int kSettleTime = 1000;

  // Starts a run of `total` presets: running, before the first of them.
  void start(int total);
  // Moves on to the run's next preset; the count never passes the run's size.
  void advance();
  // Ends the run, however it ended.
  void end();

 signals:
  void runningChanged(bool running);
  void progressChanged();
  void noticeChanged();

 private:
  // Notices is the notice's one writer.
  friend class Notices;

  // Sets or clears the notice; setting one signals even when its text repeats, so it is said again.
  void setNotice(const std::optional<QString>& notice);
  void setProgress(int current, int total);
  void setRunning(bool running);

  bool running_ = false;
  std::pair<int, int> progress_{0, 0};
  std::optional<QString> notice_;
  QElapsedTimer ended_;
};

}  // namespace tessel::app
