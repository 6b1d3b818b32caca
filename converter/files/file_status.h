// What the file system says about one file: its identity, kind, size, permissions and age.
#pragma once

#include <compare>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "common/result.h"

namespace tessel {

// A file's identity: two names lead to the same file exactly when their ids agree.
struct FileId {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend auto operator<=>(const FileId&, const FileId&) = default;
};

enum class FileKind { regular, folder, link, other };

struct FileStatus {
  FileId id;
  FileKind kind = FileKind::other;
  std::uint64_t size = 0;
  std::uint32_t permissions = 0;          // the nine rwx bits
  std::int64_t modified_seconds = 0;      // since 1970-01-01 UTC, fractions dropped
  std::int64_t modified_nanoseconds = 0;  // the same instant to the nanosecond the system keeps
  // For a regular file on a file system whose files are made up by the kernel as they are read
  // (proc, sysfs, …): that file system's name. Such a file's size says nothing of what it reads.
  std::string_view pseudo_file_system;
};

// Returns true when `a` and `b` describe the same file unchanged: the same identity, size and
// modification time. Only meaningful within one run: identities do not survive a copy or a mount.
inline bool same_unchanged_file(const FileStatus& a, const FileStatus& b) {
  return a.id == b.id && a.kind == b.kind && a.size == b.size && a.modified_nanoseconds == b.modified_nanoseconds;
}

// Returns the status of the file `path` leads to (symbolic links followed), or file_error.
Result<FileStatus> file_status(const std::filesystem::path& path);

// Returns the status of `path` itself (a symbolic link is not followed), nothing when no entry
// of that name exists, or file_error.
Result<std::optional<FileStatus>> entry_status(const std::filesystem::path& path);

}  // namespace tessel
