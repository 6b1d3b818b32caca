// Asking a running converter to stop: the request it handles by cleaning up and ending (SIGTERM
// on POSIX systems; on Windows a Ctrl+Break in its own console), given before it is killed.
#pragma once

class QProcess;

namespace tessel::app {

// Prepares `process`, before it starts, to receive stop requests (on Windows: its own process group).
void prepareForStopRequests(QProcess& process);

// Asks the running `process` to end; returns false when the request could not be sent.
bool requestStop(QProcess& process);

}  // namespace tessel::app
