// Reading files: an open file read in bounded pieces, and whole small files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "common/result.h"
#include "files/file_status.h"

namespace tessel {

// A file open for reading, closed when dropped. Errors name the path it was opened with.
class ReadFile {
 public:
  // Returns the file `path` leads to, opened for reading (symbolic links followed; a FIFO
  // does not block the open), or file_error.
  static Result<ReadFile> open(const std::filesystem::path& path);

  // Returns the file open as `handle` (for the other parts of this layer), which it then owns;
  // errors name `path`.
  static ReadFile adopt(std::filesystem::path path, std::intptr_t handle) { return ReadFile(std::move(path), handle); }

  ReadFile(ReadFile&& other) noexcept;
  ReadFile& operator=(ReadFile&& other) noexcept;
  ~ReadFile();

  // Returns the open file's status, or file_error.
  Result<FileStatus> status() const;

  // Returns the number of bytes read at `offset` into `buffer`: all of it unless the file ends
  // first. Fails with file_error.
  Result<std::size_t> read_at(std::uint64_t offset, std::span<char> buffer) const;

  const std::filesystem::path& path() const { return path_; }
  // The platform's handle of the open file, for the other parts of this layer.
  std::intptr_t handle() const { return handle_; }

 private:
  ReadFile(std::filesystem::path path, std::intptr_t handle) : path_(std::move(path)), handle_(handle) {}

  std::filesystem::path path_;
  std::intptr_t handle_;
};

// Returns the whole content of `path`, read in pieces, or an error. More than `max_bytes`
// fails with "too large (more than N MiB)". Errors begin with `shown` (the path when empty).
Result<std::string> read_small_file(const std::filesystem::path& path, std::size_t max_bytes,
                                    std::string_view shown = {});

}  // namespace tessel
