// The texts of failed operating-system calls: the system's description of an error number, and
// a failed file operation's error text, the path and then what went wrong.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tessel {

// Said after the error of a file that could not be read because its device went away.
inline constexpr std::string_view kCardRemoved = "; the card may have been removed";

// Returns the C library's description of the errno value `errnum` followed by " (os error N)".
std::string system_error_text(int errnum);

// Returns "PATH: <system description> (os error N)", the path shown as lossy UTF-8. `error` is
// the platform's code of a failed file operation: errno on POSIX, GetLastError on Windows.
std::string file_error(const std::filesystem::path& path, int error);

// Returns true when `error`, the platform's code of a failed read, says the file went away with
// its device (a card pulled out, a file system whose process ended).
bool device_gone(int error);

// Returns file_error for a file that could not be read, with kCardRemoved after it when
// device_gone(error).
std::string read_error(const std::filesystem::path& path, int error);

// Returns "PATH: what", the path shown as lossy UTF-8.
std::string file_error(const std::filesystem::path& path, std::string_view what);

}  // namespace tessel
