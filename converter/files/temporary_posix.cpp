// The POSIX side of temporary files: process ids, and removing the pending one on SIGINT and SIGTERM.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

#include "files/temporary.h"

namespace tessel {

std::uint64_t current_process_id() { return std::uint64_t(::getpid()); }

bool process_is_running(std::uint64_t id) { return !(::kill(pid_t(id), 0) != 0 && errno == ESRCH); }
namespace {

// The one temporary file being written, for the signal handler. Only a path that fits is
// armed; the handler reads it only while `armed` is set.
char pending_path[PATH_MAX];
volatile std::sig_atomic_t armed = 0;

extern "C" void remove_pending_and_reraise(int signal_number) {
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

PendingTemporary::PendingTemporary(const std::filesystem::path& path) {
  armed = 0;
  const std::string& text = path.native();
  if (text.size() >= sizeof pending_path) return;
  std::memcpy(pending_path, text.c_str(), text.size() + 1);
  armed = 1;
}

PendingTemporary::~PendingTemporary() { armed = 0; }

}  // namespace tessel
