// The texts of failed operating-system calls: the system's description of an error number, and
// a failed file operation's error text, the path and then what went wrong.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "common/result.h"

namespace tessel {

// Said after the error of a file that could not be read because its device went away.
inline constexpr std::string_view kCardRemoved = "; the card may have been removed";

// Returns the C library's description of the errno value `errnum` followed by " (os error N)".
std::string system_error_text(int errnum);

// Returns the kind of failure `error` is, the platform's code of a failed file operation: errno
// on POSIX, GetLastError on Windows.
ErrorKind file_error_kind(int error);

// Returns "PATH: <system description> (os error N)", the path shown as lossy UTF-8, of the kind
// file_error_kind gives. `error` is the platform's code of a failed file operation.
Error file_error(const std::filesystem::path& path, int error);

// Returns true when `error`, the platform's code of a failed read, says the file went away with
// its device (a card pulled out, a file system whose process ended).
bool device_gone(int error);

// Returns file_error for a file that could not be read; when device_gone(error), of kind
// card_removed with kCardRemoved after its text (an I/O error elsewhere, writing into the
// project, is of kind other: the card is not what failed).
Error read_error(const std::filesystem::path& path, int error);

// Returns "PATH: what", the path shown as lossy UTF-8, of kind `kind`.
Error file_error(const std::filesystem::path& path, std::string_view what, ErrorKind kind = ErrorKind::other);

}  // namespace tessel
