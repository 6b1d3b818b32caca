// ReadFile's moves, the same on every system.
#include "files/read_file.h"

#include <utility>

namespace tessel {

ReadFile::ReadFile(ReadFile&& other) noexcept
    : path_(std::move(other.path_)), handle_(std::exchange(other.handle_, -1)) {}

ReadFile& ReadFile::operator=(ReadFile&& other) noexcept {
  std::swap(path_, other.path_);
  std::swap(handle_, other.handle_);
  return *this;
}

}  // namespace tessel
