// Temporary files: the names this converter gives them, finding ones left behind by a process
// that was killed, and removing the one being written when the process is interrupted.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <cstdint>

namespace tessel {

// Returns this process's id, which its temporary file names carry.
std::uint64_t current_process_id();

// Returns false when no process with the id `id` runs (one we may not signal still runs).
bool process_is_running(std::uint64_t id);

// Returns the name of this process's temporary file number `attempt`: ".tessel-copy-PID-N".
std::string temporary_name(unsigned attempt);

// Returns true when `name` has the form of this converter's temporary file names, whichever
// process's (ASCII letters compared without case, as case-insensitive file systems do).
bool is_temporary_name(std::string_view name);

// Returns true when `name` is a temporary file name of a process that no longer runs (or of an
// earlier process that had this process's id).
bool is_stale_temporary(std::string_view name);

// Makes SIGINT and SIGTERM (on Windows: Ctrl+C, Ctrl+Break and closing the console) remove the
// pending temporary file (if any) before the process ends as before.
void remove_temporary_on_interrupt();

// While it lives, the file at `path` is removed if the process is interrupted. One at a time.
class PendingTemporary {
 public:
  explicit PendingTemporary(const std::filesystem::path& path);
  ~PendingTemporary();
  PendingTemporary(const PendingTemporary&) = delete;
  PendingTemporary& operator=(const PendingTemporary&) = delete;
};

}  // namespace tessel
