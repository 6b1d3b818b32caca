// The one form of a failed file operation's error text: the path, then what went wrong.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tessel {

// Returns "PATH: <system description> (os error N)", the path shown as lossy UTF-8. `error` is
// the platform's code of a failed file operation: errno on POSIX, GetLastError on Windows.
std::string file_error(const std::filesystem::path& path, int error);

// Returns "PATH: what", the path shown as lossy UTF-8.
std::string file_error(const std::filesystem::path& path, std::string_view what);

}  // namespace tessel
