// Process-wide memory settings for programs that convert presets.
//
// Fresh pages are the dearest thing a conversion touches: each costs a fault, and on a virtual
// machine a fault costs more than the work done on the page. A conversion is short and allocates
// most of its memory once, so the process keeps what it frees and asks for large pages up front.
#pragma once

namespace tessel {

// Keeps memory the process frees for its own later use instead of handing large blocks back to
// the system, so that each preset of a run reuses the pages of the one before; and where the
// system offers large pages, backs the heap with them (one fault per 2 MiB instead of per 4 KiB).
// Call once, first.
void tune_process_memory();

}  // namespace tessel
