// Stop requests to the converter: SIGTERM on POSIX systems, Ctrl+Break sent into the console of
// its own process group on Windows (where the converter's console handler plays SIGTERM's part).
#include "runner/stop_request.h"

#include <QProcess>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace tessel::app {

#ifdef Q_OS_WIN

void prepareForStopRequests(QProcess& process) {
  process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* arguments) {
    arguments->flags |= CREATE_NEW_PROCESS_GROUP;  // so a Ctrl+Break reaches it and nothing else
  });
}

bool requestStop(QProcess& process) {
  const DWORD pid = DWORD(process.processId());
  if (pid == 0) return false;
  // Console events go to the consoles a process is attached to: borrow the converter's for a moment.
  FreeConsole();
  if (!AttachConsole(pid)) return false;
  SetConsoleCtrlHandler(nullptr, TRUE);  // this process ignores the event itself
  const bool sent = GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, pid) != 0;
  FreeConsole();
  SetConsoleCtrlHandler(nullptr, FALSE);
  return sent;
}

#else

void prepareForStopRequests(QProcess&) {}

bool requestStop(QProcess& process) {
  if (process.state() != QProcess::Running) return false;
  process.terminate();  // SIGTERM
  return true;
}

#endif

}  // namespace tessel::app
