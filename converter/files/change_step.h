// Every change the converter makes on disk passes through before_change: creating a folder or a
// file, writing a file, renaming or removing one, and taking the lock file. Test builds
// (TESSEL_FAULT_INJECTION) count these steps there and can fail one with a full disk or end the
// process at it, as a crash or a power cut would; other builds compile the call away.
#pragma once

#include <filesystem>

namespace tessel {

enum class Change { create_folder, create, write, rename, remove, lock };

#ifdef TESSEL_FAULT_INJECTION
// Counts the step about to change `path`. Returns 0 to go on, or the platform's error code the
// step must fail with; may end the process instead. Set up from the environment:
// TESSEL_FAULT_LOG names a file each step is appended to ("<number> <change> <path>"),
// TESSEL_FAULT_STEP the number of the step to interrupt (from 1) and TESSEL_FAULT_KIND how:
// "kill" (the process ends there with status 137), "error" (the step fails: disk full), "eio"
// (the step fails as on a failing card), "stop" (POSIX: SIGTERM is raised, as when the user
// stops the run, and the step goes on), "pause" (the step waits, as on a slow card, and goes
// on: TESSEL_FAULT_PAUSE_MS milliseconds, three seconds when unset) or "slow" (from that step on
// every write waits a tenth of a second, as each piece of a copy from a slow card does).
int before_change(Change change, const std::filesystem::path& path);
#else
inline int before_change(Change, const std::filesystem::path&) { return 0; }
#endif

}  // namespace tessel
