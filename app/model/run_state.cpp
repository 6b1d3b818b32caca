// The run's state: running, progress and notice, each changed only when it differs.
#include "model/run_state.h"

#include <algorithm>

namespace tessel::app {

RunState::RunState(QObject* parent) : QObject(parent) {}

void RunState::start(int total) {
  setProgress(0, total);
  setRunning(true);
}

void RunState::advance() {
  const auto [current, total] = progress_;
  setProgress(std::min(current + 1, total), total);
}

void RunState::end() {
  setProgress(0, 0);
  setRunning(false);
}

void RunState::setNotice(const std::optional<QString>& notice) {
  // A notice given again is news again; only clearing twice changes nothing.
  if (!notice && !notice_) return;
  notice_ = notice;
  emit noticeChanged();
}

void RunState::setProgress(int current, int total) {
  if (progress_ == std::pair{current, total}) return;
  progress_ = {current, total};
  emit progressChanged();
}

void RunState::setRunning(bool running) {
  if (running_ == running) return;
  running_ = running;
  if (!running) ended_.start();
  emit runningChanged(running_);
}

}  // namespace tessel::app
