// The Windows side of temporary files: process ids, and stopping on Ctrl+C.
#include <windows.h>

#include <csignal>
#include <cstring>

#include "files/temporary.h"

namespace tessel {

std::uint64_t current_process_id() { return ::GetCurrentProcessId(); }

namespace {

// The one temporary file being written, for the console control handler, which Windows runs on
// a thread of its own. Only a path that fits is armed.
wchar_t pending_path[32768];
volatile LONG armed = 0;
// Set once Ctrl+C or Ctrl+Break asked the process to stop.
volatile LONG stop_asked = 0;

// The first Ctrl+C or Ctrl+Break asks the conversion to stop at its next step; a second one, or
// closing the console, ends the process at once, removing the temporary file being written.
BOOL WINAPI remove_pending(DWORD event) {
  const bool asks = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
  if (asks && ::InterlockedExchange(&stop_asked, 1) == 0) return TRUE;
  if (::InterlockedCompareExchange(&armed, 0, 0)) ::DeleteFileW(pending_path);
  return FALSE;  // the default handler ends the process as before
}

}  // namespace

void remove_temporary_on_interrupt() { ::SetConsoleCtrlHandler(remove_pending, TRUE); }

int stop_requested() { return ::InterlockedCompareExchange(&stop_asked, 0, 0) ? SIGINT : 0; }

void end_as_stopped() { ::ExitProcess(STATUS_CONTROL_C_EXIT); }

PendingTemporary::PendingTemporary(const std::filesystem::path& path) {
  ::InterlockedExchange(&armed, 0);
  const std::wstring& text = path.native();
  if (text.size() >= std::size(pending_path)) return;
  std::memcpy(pending_path, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  ::InterlockedExchange(&armed, 1);
}

PendingTemporary::~PendingTemporary() { ::InterlockedExchange(&armed, 0); }

}  // namespace tessel
