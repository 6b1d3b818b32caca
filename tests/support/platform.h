// What the tests need to know about the platform they run on.
#pragma once

#include <filesystem>
#include <string>

namespace tessel::testing {

// True on Windows, where paths are UTF-16 and POSIX's permission bits, FIFOs, devices, signals
// and (for programs without privileges) symbolic links do not exist. Tests of those skip there,
// saying why.
#ifdef _WIN32
inline constexpr bool kWindows = true;
#else
inline constexpr bool kWindows = false;
#endif

// Returns the text of a failed file operation on `path`: the path as shown to people, ": " and
// the system's description of the error with " (os error N)". The error is `posix` (an errno
// value) on POSIX and `windows` (a GetLastError code) on Windows.
std::string os_error(const std::filesystem::path& path, int posix, unsigned long windows);

// Returns os_error for a name that does not exist.
std::string not_found_error(const std::filesystem::path& path);

}  // namespace tessel::testing
