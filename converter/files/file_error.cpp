// file_error's shared half, and system_error_text.
#include "files/file_error.h"

#include <cerrno>
#include <cstring>

#include "files/path_text.h"

namespace tessel {

std::string system_error_text(int errnum) {
  return std::string(std::strerror(errnum)) + " (os error " + std::to_string(errnum) + ")";
}

#ifndef _WIN32
// On POSIX an error number is an errno value (file_error_windows.cpp describes Windows codes).
Error file_error(const std::filesystem::path& path, int error) {
  return file_error(path, system_error_text(error), file_error_kind(error));
}

// A card pulled out gives EIO, ENXIO or ENODEV; a FUSE file system whose process ended ENOTCONN.
bool device_gone(int error) { return error == EIO || error == ENOTCONN || error == ENODEV || error == ENXIO; }

ErrorKind file_error_kind(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return ErrorKind::missing;
    case EACCES:
    case EPERM:
    case EROFS:
      return ErrorKind::permission;
    case ENOSPC:
    case EDQUOT:
      return ErrorKind::disk_full;
    default:
      return ErrorKind::other;
  }
}

Error read_error(const std::filesystem::path& path, int error) {
  if (!device_gone(error)) return file_error(path, error);
  return file_error(path, system_error_text(error) + std::string(kCardRemoved), ErrorKind::card_removed);
}
#endif

Error file_error(const std::filesystem::path& path, std::string_view what, ErrorKind kind) {
  return Error(kind, path_text(path) + ": " + std::string(what));
}

}  // namespace tessel
