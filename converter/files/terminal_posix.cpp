// The POSIX side of the terminal checks: isatty and the window size the terminal reports.
#include <sys/ioctl.h>
#include <unistd.h>

#include "files/terminal.h"

namespace tessel {

bool is_terminal(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

std::optional<std::size_t> terminal_columns(std::FILE* stream) {
  struct winsize size {};
  if (!is_terminal(stream) || ::ioctl(::fileno(stream), TIOCGWINSZ, &size) != 0 || size.ws_col == 0)
    return std::nullopt;
  return size.ws_col;
}

}  // namespace tessel
