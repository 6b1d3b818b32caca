#include "support/platform.h"

#ifdef _WIN32
#include <windows.h>

#include "common/text.h"
#include "files/file_error.h"
#endif

namespace tessel::testing {

std::string not_found_error(std::string_view path) {
#ifdef _WIN32
  return file_error(path_from_utf8(path), int(ERROR_FILE_NOT_FOUND));
#else
  return std::string(path) + ": No such file or directory (os error 2)";
#endif
}

}  // namespace tessel::testing
