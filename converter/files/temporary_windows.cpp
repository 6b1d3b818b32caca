#include <windows.h>

#include <charconv>
#include <cstring>

#include "files/temporary.h"

namespace tessel {
namespace {

constexpr std::string_view kPrefix = ".tessel-copy-";

// The one temporary file being written, for the console control handler, which Windows runs on
// a thread of its own. Only a path that fits is armed.
wchar_t pending_path[32768];
volatile LONG armed = 0;

BOOL WINAPI remove_pending(DWORD) {
  if (::InterlockedCompareExchange(&armed, 0, 0)) ::DeleteFileW(pending_path);
  return FALSE;  // the default handler ends the process as before
}

// Returns the process id in a temporary file name, or 0 when `name` is not one.
DWORD owner_of(std::string_view name) {
  if (!name.starts_with(kPrefix)) return 0;
  name.remove_prefix(kPrefix.size());
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == name.size()) return 0;
  const std::string_view number = name.substr(dash + 1);
  if (number.find_first_not_of("0123456789") != std::string_view::npos) return 0;
  DWORD pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + dash, pid);
  if (error != std::errc() || end != name.data() + dash) return 0;
  return pid;
}

// Returns true while a process with the id `pid` exists.
bool is_running(DWORD pid) {
  const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, pid);
  if (process == nullptr) return ::GetLastError() == ERROR_ACCESS_DENIED;  // someone else's
  const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  ::CloseHandle(process);
  return running;
}

}  // namespace

std::string temporary_name(unsigned attempt) {
  return std::string(kPrefix) + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(attempt);
}

bool is_stale_temporary(std::string_view name) {
  const DWORD owner = owner_of(name);
  if (owner == 0) return false;
  if (owner == ::GetCurrentProcessId()) return true;
  return !is_running(owner);
}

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
