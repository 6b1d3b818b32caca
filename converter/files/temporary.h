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

// Returns the name of this process's temporary file number `attempt`: ".tessel-copy-PID-N".
std::string temporary_name(unsigned attempt);

// Returns true when `name` has the form of this converter's temporary file names, whichever
// process's (ASCII letters compared without case, as case-insensitive file systems do).
bool is_temporary_name(std::string_view name);

// Returns true when `name` is exactly of the form of this converter's temporary file names,
// ".tessel-copy-PID-N", whichever process's id it carries.
bool is_own_temporary(std::string_view name);

// Makes the first SIGINT or SIGTERM (on Windows: Ctrl+C or Ctrl+Break) a request to stop, which
// the conversion answers at its next step by removing what it made; a second one (or closing
// the Windows console) removes the pending temporary file (if any) and ends the process at once.
void remove_temporary_on_interrupt();

// Returns the signal that asked the process to stop (SIGINT on Windows), or 0.
int stop_requested();

// Ends the process as the signal that asked it to stop would have.
[[noreturn]] void end_as_stopped();

// While it lives, the file at `path` is removed if the process is interrupted. One at a time.
class PendingTemporary {
 public:
  explicit PendingTemporary(const std::filesystem::path& path);
  ~PendingTemporary();
  PendingTemporary(const PendingTemporary&) = delete;
  PendingTemporary& operator=(const PendingTemporary&) = delete;
};

}  // namespace tessel
