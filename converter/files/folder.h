// Folders the converter writes into: creating them, and putting files in them whole or not at
// all. An entry's name is never followed as a symbolic link, and a file is replaced by renaming
// a finished temporary file over its name, so the old file (or whatever other name shares it
// as a hard link) is never written through.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "files/file_status.h"
#include "files/read_file.h"

namespace tessel {

// Told, after each piece of a copy (a mebibyte at most), the bytes of the file copied so far.
using PieceCopied = std::function<void(std::uint64_t copied)>;

// An exclusive hold on a lock file, which other processes asking for it wait for; released when
// dropped. The file itself stays, so a process that opened it earlier locks the same file.
class FileLock {
 public:
  explicit FileLock(std::intptr_t handle) : handle_(handle) {}
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  ~FileLock();

 private:
  friend class Folder;

  std::intptr_t handle_;
};

// A folder open for creating and replacing its entries, closed when dropped.
class Folder {
 public:
  // Returns the folder at `path` (symbolic links on the way followed), or file_error.
  static Result<Folder> open(const std::filesystem::path& path);

  Folder(Folder&& other) noexcept;
  Folder& operator=(Folder&& other) noexcept;
  ~Folder();

  // Returns the sub-folder `name`, created first (0777 before the umask) when `create` is set and
  // it is missing; a symbolic link of that name is refused. Fails with file_error.
  Result<Folder> child(std::string_view name, bool create) const;

  // Returns the status of the entry `name` (a link is not followed), nothing when there is no
  // such entry, or file_error.
  Result<std::optional<FileStatus>> entry_status(std::string_view name) const;

  // Returns the status of the new file `name` holding `bytes` (0666 before the umask), written
  // to a temporary file in this folder and renamed into place. With `replaces` empty the name
  // must still be free then; otherwise it must still be the very file `replaces` describes (or
  // gone), so nothing that appeared or changed since the caller looked is replaced. On failure
  // the old entry is unchanged and the temporary is gone. Fails with file_error naming `name`.
  // The file is not forced to the disk first: everything the converter writes can be written again.
  Result<FileStatus> write_atomically(std::string_view name, std::string_view bytes,
                                      const std::optional<FileStatus>& replaces) const;

  // Returns the status of the new file `name` holding a copy of `source`, whose status is
  // `source_status`: at most its size is copied, with its permission bits where the file system
  // keeps them, put in place as in write_atomically; `piece_copied`, when set, hears of each piece
  // copied. Fails with file_error naming the file that failed.
  Result<FileStatus> copy_in(std::string_view name, const ReadFile& source, const FileStatus& source_status,
                             const std::optional<FileStatus>& replaces, const PieceCopied& piece_copied = {}) const;

  // Returns a hold on the lock file `name` in this folder (created when missing, a link refused),
  // waiting up to `patience` while another process holds it; nothing when it is still held then,
  // or when the process was asked to stop meanwhile. Fails with file_error naming the lock file.
  Result<std::optional<FileLock>> lock(std::string_view name, std::chrono::milliseconds patience) const;

  // Returns true when the entry `name` in this folder is still the file `lock` holds. A process
  // that held it may have removed it (and this folder) before letting go, as a conversion that
  // undoes the project it began does; the hold is then on a file no other process can find.
  bool holds(const FileLock& lock, std::string_view name) const;

  // Removes the lock file `name` and lets go of `lock`, its hold, so that no other process can
  // take a hold on the removed file that holds() would not notice. Failures are ignored: a lock
  // file left behind is taken again by the next run.
  void remove_lock(FileLock lock, std::string_view name) const;

  // Removes every temporary file of this converter in this folder, whichever process's name it
  // carries. Only for a folder under the project's lock: no other conversion writes there then,
  // so any such file was left by one that was interrupted.
  void remove_temporaries() const;

  const std::filesystem::path& path() const { return path_; }

 private:
  Folder(std::filesystem::path path, std::intptr_t handle) : path_(std::move(path)), handle_(handle) {}

  std::filesystem::path path_;
  std::intptr_t handle_;
};

// Creates the folder `path` and every missing parent (0777 before the umask); existing folders
// are fine. Fails with file_error naming `path`.
Result<void> create_folders(const std::filesystem::path& path);

// Removes the file `path` (a symbolic link itself, not its target); a missing one is fine.
// Fails with file_error naming `path`.
Result<void> remove_file(const std::filesystem::path& path);

// Removes the folder `path` when it is empty; a missing one is fine. Fails with file_error
// naming `path` (a folder that is not empty fails too).
Result<void> remove_empty_folder(const std::filesystem::path& path);

// Returns the names of the entries of the folder `path` ("." and ".." left out) in the order the
// system lists them, or file_error.
Result<std::vector<std::string>> folder_entry_names(const std::filesystem::path& path);

// Returns `path` made absolute, without symbolic links, "." or "..", or file_error.
Result<std::filesystem::path> real_path(const std::filesystem::path& path);

}  // namespace tessel
