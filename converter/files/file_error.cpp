#include "files/file_error.h"

#include "common/text.h"

namespace tessel {

std::string file_error(const std::filesystem::path& path, std::string_view what) {
  return path_text(path) + ": " + std::string(what);
}

}  // namespace tessel
