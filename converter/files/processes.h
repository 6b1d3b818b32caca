// The processes that temporary file names refer to: this one's id, and whether another runs.
#pragma once

#include <cstdint>

namespace tessel {

// Returns this process's id.
std::uint64_t current_process_id();

// Returns false when no process with the id `id` runs (one we may not signal still runs).
bool process_is_running(std::uint64_t id);

}  // namespace tessel
