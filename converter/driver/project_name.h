// Project names: the one folder name a project and its set are named after, made the same way on
// every system so that a name never leaves the output folder nor names a device.
#pragma once

#include <string>
#include <string_view>

namespace tessel {

// Returns `name` as a name that is one plain folder name on Linux, macOS and Windows alike:
// every separator or character some system forbids in names ("/", "\", ":", "*", "?", "\"", "<",
// ">", "|" and the control characters U+0000 to U+001F and U+007F) becomes "-"; then every dot or
// space that ends the name becomes "-" (so "." and ".." become "-" and "--"); a name whose part
// before its first dot is a Windows device name (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9,
// in any case, trailing spaces ignored) gets "-" after that part ("nul.x" gives "nul-.x"); and
// the empty name becomes "-".
std::string safe_project_name(std::string_view name);

}  // namespace tessel
