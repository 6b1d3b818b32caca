// file_error's shared half, and system_error_text.
#include "files/file_error.h"

#include <cstring>

#include "files/path_text.h"

namespace tessel {

std::string system_error_text(int errnum) {
  return std::string(std::strerror(errnum)) + " (os error " + std::to_string(errnum) + ")";
}

std::string file_error(const std::filesystem::path& path, std::string_view what) {
  return path_text(path) + ": " + std::string(what);
}

}  // namespace tessel
