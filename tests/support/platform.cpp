#include "support/platform.h"

#include <cerrno>

#include "common/text.h"
#include "files/file_error.h"

namespace tessel::testing {

std::string os_error(const std::filesystem::path& path, [[maybe_unused]] int posix,
                     [[maybe_unused]] unsigned long windows) {
  return file_error(path, kWindows ? int(windows) : posix);
}

std::string not_found_error(const std::filesystem::path& path) {
  return os_error(path, ENOENT, 2);  // ERROR_FILE_NOT_FOUND
}

}  // namespace tessel::testing
