// The POSIX side of file_error: the system's description of an errno value.
#include "files/file_error.h"

namespace tessel {

std::string file_error(const std::filesystem::path& path, int error) {
  return file_error(path, system_error_text(error));
}

}  // namespace tessel
