// The texts of failed operating-system calls: the system's description of an error number, and
// a failed file operation's error text, the path and then what went wrong.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tessel {

// Returns the C library's description of the errno value `errnum` followed by " (os error N)".
std::string system_error_text(int errnum);

// Returns "PATH: <system description> (os error N)", the path shown as lossy UTF-8. `error` is
// the platform's code of a failed file operation: errno on POSIX, GetLastError on Windows.
std::string file_error(const std::filesystem::path& path, int error);

// Returns "PATH: what", the path shown as lossy UTF-8.
std::string file_error(const std::filesystem::path& path, std::string_view what);

}  // namespace tessel
