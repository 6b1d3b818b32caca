// What the tests need to know about the platform they run on.
#pragma once

#include <string>
#include <string_view>

namespace tessel::testing {

// True on Windows, where paths are UTF-16 and POSIX's permission bits, FIFOs, devices and
// signals do not exist. Tests of those skip there, saying why.
#ifdef _WIN32
inline constexpr bool kWindows = true;
#else
inline constexpr bool kWindows = false;
#endif

// Returns the error text for `path` when no file of that name exists: "PATH: " and the system's
// words for it, with " (os error N)".
std::string not_found_error(std::string_view path);

}  // namespace tessel::testing
