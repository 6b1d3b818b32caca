// Whether a standard stream shows on a terminal, and how wide that terminal is: what a line
// redrawn in place needs to know.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>

namespace tessel {

// Returns true when `stream` writes to a terminal (a console on Windows), not a file or a pipe.
bool is_terminal(std::FILE* stream);

// Returns the number of columns of the terminal `stream` writes to, or nothing when it writes to
// none or the terminal does not say.
std::optional<std::size_t> terminal_columns(std::FILE* stream);

}  // namespace tessel
