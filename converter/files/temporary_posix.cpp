#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstring>

#include "files/temporary.h"

namespace tessel {
namespace {

constexpr std::string_view kPrefix = ".tessel-copy-";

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

// Returns the process id in a temporary file name, or 0 when `name` is not one.
pid_t owner_of(std::string_view name) {
  if (!name.starts_with(kPrefix)) return 0;
  name.remove_prefix(kPrefix.size());
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == name.size()) return 0;
  const std::string_view number = name.substr(dash + 1);
  if (number.find_first_not_of("0123456789") != std::string_view::npos) return 0;
  long pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + dash, pid);
  if (error != std::errc() || end != name.data() + dash || pid <= 0 || pid > INT_MAX) return 0;
  return pid_t(pid);
}

}  // namespace

std::string temporary_name(unsigned attempt) {
  return std::string(kPrefix) + std::to_string(::getpid()) + "-" + std::to_string(attempt);
}

bool is_stale_temporary(std::string_view name) {
  const pid_t owner = owner_of(name);
  if (owner == 0) return false;
  // This process has not written the name yet: an earlier process with the same id left it.
  if (owner == ::getpid()) return true;
  return ::kill(owner, 0) != 0 && errno == ESRCH;
}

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
