// What the tests need to know about the platform they run on.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tessel::testing {

// True on Windows, where paths are UTF-16 and POSIX's permission bits, FIFOs, devices, signals
// and (for programs without privileges) symbolic links do not exist. Tests of those skip there,
// saying why.
#ifdef _WIN32
inline constexpr bool kWindows = true;
#else
inline constexpr bool kWindows = false;
#endif

// The reason tests of symbolic links give for skipping on Windows.
inline constexpr const char* kNoLinksOnWindows =
    "symbolic links need privileges on Windows (and Wine makes none), so the file layer's refusal "
    "of links is built for Windows but exercised on POSIX only";

// Returns `posix_path` as the platform shows it to people: unchanged on POSIX, with "\\" for "/"
// on Windows.
std::string shown(std::string_view posix_path);

// Returns the path `before`, one code unit that is no text, `after`: the byte FF on POSIX, an
// unpaired surrogate on Windows. Shown to people, that unit is U+FFFD.
std::filesystem::path path_with_invalid_unit(std::string_view before, std::string_view after);

// Returns the text of a failed file operation on `path`: the path as shown to people, ": " and
// the system's description of the error with " (os error N)". The error is `posix` (an errno
// value) on POSIX and `windows` (a GetLastError code) on Windows.
std::string os_error(const std::filesystem::path& path, int posix, unsigned long windows);

// Returns os_error for a name that does not exist (on Windows, whose folder does not exist
// either: a missing folder on the way is its own error there).
std::string not_found_error(const std::filesystem::path& path);

}  // namespace tessel::testing
