// Process-wide memory settings for programs that convert presets.
#pragma once

namespace tessel {

// Keeps memory the process frees for its own later use instead of handing large blocks back to
// the system at once. Fresh pages are the dearest thing a conversion touches (every one costs a
// fault); this lets each preset of a run reuse the pages of the one before. Call once, first.
void keep_freed_memory();

}  // namespace tessel
