/*
 * Tells whether a process runs by opening it and polling its handle.
 */
#include <windows.h>

#include "files/processes.h"

namespace tessel {

std::uint64_t current_process_id() { return ::GetCurrentProcessId(); }

bool process_is_running(std::uint64_t id) {
  const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, DWORD(id));
  if (process == nullptr) return ::GetLastError() == ERROR_ACCESS_DENIED;  // another user's
  // The handle becomes signaled when the process exits, so a timed-out zero wait means running.
  const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  ::CloseHandle(process);
  return running;
}

}  // namespace tessel
