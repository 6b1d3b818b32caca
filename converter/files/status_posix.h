// Helpers the POSIX sources of the file layer share: turning a stat record into a FileStatus.
#pragma once

#include <sys/stat.h>

#include <filesystem>

#include "common/result.h"
#include "files/file_status.h"

namespace tessel::posix {

// Returns the path as the C text the system calls take, or file_error when it holds a NUL byte
// (which would cut it short and name another file).
Result<const char*> c_path(const std::filesystem::path& path);

// Returns the FileStatus of `status`; `pseudo` names the pseudo file system holding it, if any.
FileStatus status_of(const struct stat& status, std::string_view pseudo = {});

// Returns the name of the pseudo file system holding the open file `fd`, or the empty text.
std::string_view pseudo_file_system_of(int fd);

// Returns the name of the pseudo file system holding `path`, or the empty text.
std::string_view pseudo_file_system_at(const char* path);

// Returns `status` with its pseudo file system filled in when it is a regular file.
FileStatus with_pseudo_of(FileStatus status, int fd);

}  // namespace tessel::posix
