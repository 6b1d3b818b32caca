// The Windows side of temporary files: process ids, and removing the pending one on Ctrl+C.
#include <windows.h>

#include <cstring>

#include "files/temporary.h"

namespace tessel {

std::uint64_t current_process_id() { return ::GetCurrentProcessId(); }

bool process_is_running(std::uint64_t id) {
  const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, DWORD(id));
  if (process == nullptr) return ::GetLastError() == ERROR_ACCESS_DENIED;  // another user's
  const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  ::CloseHandle(process);
  return running;
}
namespace {

// The one temporary file being written, for the console control handler, which Windows runs on
// a thread of its own. Only a path that fits is armed.
wchar_t pending_path[32768];
volatile LONG armed = 0;

BOOL WINAPI remove_pending(DWORD) {
  if (::InterlockedCompareExchange(&armed, 0, 0)) ::DeleteFileW(pending_path);
  return FALSE;  // the default handler ends the process as before
}

}  // namespace

void remove_temporary_on_interrupt() { ::SetConsoleCtrlHandler(remove_pending, TRUE); }

PendingTemporary::PendingTemporary(const std::filesystem::path& path) {
  ::InterlockedExchange(&armed, 0);
  const std::wstring& text = path.native();
  if (text.size() >= std::size(pending_path)) return;
  std::memcpy(pending_path, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  ::InterlockedExchange(&armed, 1);
}

PendingTemporary::~PendingTemporary() { ::InterlockedExchange(&armed, 0); }

}  // namespace tessel
