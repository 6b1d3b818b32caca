// The Windows side of the terminal checks: a console handle and its screen buffer's window.
#include <io.h>
#include <windows.h>

#include "files/terminal.h"

namespace tessel {

namespace {

// Returns the console behind `stream`, or nothing when it writes to a file or a pipe.
HANDLE console_of(std::FILE* stream) {
  const intptr_t os_handle = ::_get_osfhandle(::_fileno(stream));
  if (os_handle == -1) return nullptr;
  const HANDLE handle = reinterpret_cast<HANDLE>(os_handle);
  DWORD mode = 0;
  return ::GetConsoleMode(handle, &mode) != 0 ? handle : nullptr;
}

}  // namespace

bool is_terminal(std::FILE* stream) { return console_of(stream) != nullptr; }

std::optional<std::size_t> terminal_columns(std::FILE* stream) {
  const HANDLE console = console_of(stream);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (console == nullptr || ::GetConsoleScreenBufferInfo(console, &info) == 0) return std::nullopt;
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  if (columns <= 0) return std::nullopt;
  return static_cast<std::size_t>(columns);
}

}  // namespace tessel
