// The POSIX side of temporary files: process ids, and stopping on SIGINT and SIGTERM.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "files/temporary.h"

namespace tessel {

std::uint64_t current_process_id() { return std::uint64_t(::getpid()); }

namespace {

// The one temporary file being written, for the signal handler. Only a path that fits is
// armed; the handler reads it only while `armed` is set.
char pending_path[PATH_MAX];
volatile std::sig_atomic_t armed = 0;
// The signal that first asked the process to stop, or 0.
volatile std::sig_atomic_t stop_signal = 0;

// The first signal asks the conversion to stop at its next step; a second one ends the process
// at once, removing the temporary file being written.
extern "C" void remove_pending_and_reraise(int signal_number) {
  if (stop_signal == 0) {
    stop_signal = signal_number;
    return;
  }
  const int saved = errno;
  if (armed) ::unlink(pending_path);
  errno = saved;
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

}  // namespace

void remove_temporary_on_interrupt() {
  struct sigaction action {};
  action.sa_handler = remove_pending_and_reraise;
  sigemptyset(&action.sa_mask);
  for (const int signal_number : {SIGINT, SIGTERM}) ::sigaction(signal_number, &action, nullptr);
}

int stop_requested() { return stop_signal; }

void end_as_stopped() {
  ::signal(stop_signal, SIG_DFL);
  ::raise(stop_signal);
  std::_Exit(128 + stop_signal);
}

PendingTemporary::PendingTemporary(const std::filesystem::path& path) {
  armed = 0;
  const std::string& text = path.native();
  if (text.size() >= sizeof pending_path) return;
  std::memcpy(pending_path, text.c_str(), text.size() + 1);
  armed = 1;
}

PendingTemporary::~PendingTemporary() { armed = 0; }

}  // namespace tessel
