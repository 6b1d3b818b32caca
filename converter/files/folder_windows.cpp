// The Windows side of Folder: held folder handles, temporaries moved into place without replacing
// what appeared meanwhile, bounded copies, the lock file, and folder creation.
#include <windows.h>

#include <algorithm>
#include <thread>
#include <utility>
#include <vector>

#include "common/utf8.h"
#include "files/change_step.h"
#include "files/file_error.h"
#include "files/folder.h"
#include "files/status_windows.h"
#include "files/temporary.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;
using windows::Handle;

// The most one WriteFile or ReadFile call is asked for.
constexpr std::uint64_t kMaxPiece = std::uint64_t{1} << 20;

// Returns the folder `path` held open so that it cannot be renamed or removed while the
// converter works in it (nor any folder above it). With `refuse_links` a symbolic link or
// junction of that name is refused with ERROR_CANT_RESOLVE_FILENAME instead of followed.
Result<Handle> open_folder(const fs::path& path, bool refuse_links) {
  const Result<const wchar_t*> name = windows::wide_path(path);
  if (!name) return fail(name.error());
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (refuse_links ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
  Handle folder(::CreateFileW(*name, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, flags, nullptr));
  if (!folder) return fail(file_error(path, int(::GetLastError())));
  const Result<FileStatus> status = windows::status_of(folder.get(), path, refuse_links);
  if (!status) return fail(status.error());
  if (status->kind == FileKind::link) return fail(file_error(path, int(ERROR_CANT_RESOLVE_FILENAME)));
  if (status->kind != FileKind::folder) return fail(file_error(path, int(ERROR_DIRECTORY)));
  return folder;
}

// Writes all of `bytes`; returns 0 or an error code.
DWORD write_all(HANDLE file, const char* bytes, std::size_t size) {
  for (std::size_t done = 0; done < size;) {
    DWORD written = 0;
    const DWORD want = DWORD(std::min<std::uint64_t>(size - done, kMaxPiece));
    if (!::WriteFile(file, bytes + done, want, &written, nullptr)) return ::GetLastError();
    done += written;
  }
  return 0;
}

// Copies at most `size` bytes from the start of `source` to `to`, the file written for `target`,
// piece by piece; between pieces it looks whether the process was asked to stop (then it fails
// with ERROR_CANCELLED), so a stop waits for one piece even from a slow card. A file that shrank
// meanwhile gives a shorter copy. `piece_copied` hears of each piece. Errors name the file that
// failed.
Result<void> copy_bounded(const ReadFile& source, HANDLE to, std::uint64_t size, const fs::path& target,
                          const PieceCopied& piece_copied) {
  std::vector<char> buffer(std::size_t(std::min(size, kMaxPiece)));
  for (std::uint64_t offset = 0; offset < size;) {
    if (stop_requested() != 0) return fail(file_error(target, int(ERROR_CANCELLED)));
    if (offset != 0)
      if (const int injected = before_change(Change::write, target)) return fail(file_error(target, injected));
    const std::size_t want = std::size_t(std::min<std::uint64_t>(buffer.size(), size - offset));
    const Result<std::size_t> got = source.read_at(offset, std::span(buffer.data(), want));
    if (!got) return fail(got.error());
    if (*got == 0) break;
    if (const DWORD error = write_all(to, buffer.data(), *got)) return fail(file_error(target, int(error)));
    offset += *got;
    if (piece_copied) piece_copied(offset);
  }
  return {};
}

// A temporary file being written in a folder: removed unless it was renamed into place, and
// removed by the interrupt handler while it exists.
class Temporary {
 public:
  // Creates a new temporary file in `folder`, open for writing; error() tells whether that failed.
  explicit Temporary(const fs::path& folder) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
      path_ = folder / temporary_name(attempt);
      pending_.emplace(path_);
      if (const int injected = before_change(Change::create, path_)) {
        error_ = DWORD(injected);
        break;
      }
      // Shared for deleting, so the console handler can remove it while it is open (Ctrl+C).
      file_ = Handle(::CreateFileW(path_.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
      if (file_) return;
      error_ = ::GetLastError();
      if (error_ != ERROR_FILE_EXISTS && error_ != ERROR_ALREADY_EXISTS) break;
    }
    path_.clear();
    pending_.reset();
  }
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;
  ~Temporary() {
    file_ = Handle();
    if (!path_.empty() && before_change(Change::remove, path_) == 0) ::DeleteFileW(path_.c_str());
  }

  // Returns 0 or the error code of creating the file.
  DWORD error() const { return path_.empty() ? error_ : 0; }
  HANDLE file() const { return file_.get(); }

  // Closes the file and moves it to `target`, over an existing file only when `replace` is set;
  // returns 0 or an error code (ERROR_ALREADY_EXISTS when a file took the name).
  DWORD close_and_move(const fs::path& target, bool replace) {
    file_ = Handle();
    if (const int injected = before_change(Change::rename, target)) return DWORD(injected);
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (!::MoveFileExW(path_.c_str(), target.c_str(), flags)) return ::GetLastError();
    path_.clear();
    return 0;
  }

 private:
  fs::path path_;
  DWORD error_ = 0;
  Handle file_;
  std::optional<PendingTemporary> pending_;
};

// Moves the file written through `temporary` to `target` and returns its status there: with
// `replaces` empty only while that name is free, otherwise only while it is still the file
// `replaces` describes (or gone). The status is read once the file is in place, as FAT dates a
// file when it is closed.
Result<FileStatus> finish(Temporary& temporary, const fs::path& target, const std::optional<FileStatus>& replaces) {
  bool replace = false;
  if (replaces) {
    const Result<std::optional<FileStatus>> existing = entry_status(target);
    if (!existing) return fail(existing.error());
    if (*existing && !same_unchanged_file(**existing, *replaces))
      return fail(file_error(target, "changed while the conversion ran; it is not replaced"));
    replace = existing->has_value();
  }
  if (const DWORD error = temporary.close_and_move(target, replace)) return fail(file_error(target, int(error)));
  Result<std::optional<FileStatus>> placed = entry_status(target);
  if (!placed) return fail(std::move(placed.error()));
  if (!*placed) return fail(file_error(target, "disappeared as it was put in place"));
  return **placed;
}

}  // namespace

Result<Folder> Folder::open(const fs::path& path) {
  Result<Handle> folder = open_folder(path, false);
  if (!folder) return fail(folder.error());
  return Folder(path, windows::to_integer(folder->release()));
}

Folder::~Folder() { Handle owned(windows::from_integer(handle_)); }

Result<Folder> Folder::child(std::string_view name, bool create) const {
  const Result<fs::path> path = windows::entry_path(path_, name);
  if (!path) return fail(path.error());
  if (create && ::GetFileAttributesW(path->c_str()) == INVALID_FILE_ATTRIBUTES) {
    if (const int injected = before_change(Change::create_folder, *path)) return fail(file_error(*path, injected));
    if (!::CreateDirectoryW(path->c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
      return fail(file_error(*path, int(::GetLastError())));
  }
  Result<Handle> folder = open_folder(*path, true);
  if (!folder) return fail(folder.error());
  return Folder(*path, windows::to_integer(folder->release()));
}

Result<std::optional<FileStatus>> Folder::entry_status(std::string_view name) const {
  const Result<fs::path> path = windows::entry_path(path_, name);
  if (!path) return fail(path.error());
  return tessel::entry_status(*path);
}

Result<FileStatus> Folder::write_atomically(std::string_view name, std::string_view bytes,
                                            const std::optional<FileStatus>& replaces) const {
  const Result<fs::path> path = windows::entry_path(path_, name);
  if (!path) return fail(path.error());
  Temporary temporary(path_);
  DWORD error = temporary.error();
  if (error == 0) error = DWORD(before_change(Change::write, *path));
  if (error == 0) error = write_all(temporary.file(), bytes.data(), bytes.size());
  if (error != 0) return fail(file_error(*path, int(error)));
  return finish(temporary, *path, replaces);
}

Result<FileStatus> Folder::copy_in(std::string_view name, const ReadFile& source, const FileStatus& source_status,
                                   const std::optional<FileStatus>& replaces, const PieceCopied& piece_copied) const {
  const Result<fs::path> path = windows::entry_path(path_, name);
  if (!path) return fail(path.error());
  Temporary temporary(path_);
  if (const DWORD error = temporary.error()) return fail(file_error(*path, int(error)));
  if (const int injected = before_change(Change::write, *path)) return fail(file_error(*path, injected));
  if (Result<void> copied = copy_bounded(source, temporary.file(), source_status.size, *path, piece_copied); !copied)
    return fail(copied.error());
  // Windows keeps no permission bits; a read-only source would make a copy the next
  // conversion cannot replace, so every copy is an ordinary writable file.
  return finish(temporary, *path, replaces);
}

FileLock::~FileLock() {
  if (handle_ != -1) Handle owned(windows::from_integer(handle_));  // closing releases the lock
}

Result<std::optional<FileLock>> Folder::lock(std::string_view name, std::chrono::milliseconds patience) const {
  const Result<fs::path> path = windows::entry_path(path_, name);
  if (!path) return fail(path.error());
  const auto deadline = std::chrono::steady_clock::now() + patience;
  if (const int injected = before_change(Change::lock, *path)) return fail(file_error(*path, injected));
  for (;;) {
    // Opened without sharing: a second open fails with a sharing violation while this one lasts.
    Handle file(::CreateFileW(path->c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (file) return FileLock(windows::to_integer(file.release()));
    const DWORD error = ::GetLastError();
    if (error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION) return fail(file_error(*path, int(error)));
    if (std::chrono::steady_clock::now() >= deadline || stop_requested() != 0) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// The lock file is opened without sharing and its folders are held open, so no other process can
// remove or rename it while it is held.
bool Folder::holds(const FileLock&, std::string_view) const { return true; }

void Folder::remove_lock(FileLock lock, std::string_view name) const {
  // A file held without sharing cannot be removed: it is let go first. A run that takes it in the
  // moment between keeps it, and the removal fails, which leaves that run its lock.
  { FileLock released = std::move(lock); }
  if (const Result<fs::path> path = windows::entry_path(path_, name)) (void)remove_file(*path);
}

void Folder::remove_temporaries() const {
  WIN32_FIND_DATAW entry{};
  const HANDLE listing = ::FindFirstFileW((path_ / L".tessel-copy-*").c_str(), &entry);
  if (listing == INVALID_HANDLE_VALUE) return;
  std::vector<fs::path> stale;
  do {
    const std::wstring_view name(entry.cFileName);
    if (is_own_temporary(lossy_utf8(std::u16string(name.begin(), name.end())))) stale.push_back(path_ / name);
  } while (::FindNextFileW(listing, &entry));
  ::FindClose(listing);
  for (const fs::path& path : stale)
    if (before_change(Change::remove, path) == 0) ::DeleteFileW(path.c_str());
}

Result<void> create_folders(const fs::path& path) {
  // An empty path names no folder; joined with a name it would mean the current folder.
  if (path.empty()) return fail(file_error(path, int(ERROR_PATH_NOT_FOUND)));
  const Result<const wchar_t*> name = windows::wide_path(path);
  if (!name) return fail(name.error());
  fs::path prefix;
  for (const fs::path& component : path) {
    prefix /= component;
    if (prefix == path.root_path() || prefix == path.root_name()) continue;
    const DWORD there = ::GetFileAttributesW(prefix.c_str());
    if (there != INVALID_FILE_ATTRIBUTES && (there & FILE_ATTRIBUTE_DIRECTORY)) continue;
    if (const int injected = before_change(Change::create_folder, prefix)) return fail(file_error(path, injected));
    if (::CreateDirectoryW(prefix.c_str(), nullptr)) continue;
    const DWORD error = ::GetLastError();
    const DWORD attributes = ::GetFileAttributesW(prefix.c_str());
    const bool is_folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    if (!is_folder) return fail(file_error(path, int(attributes == INVALID_FILE_ATTRIBUTES ? error : ERROR_DIRECTORY)));
  }
  return {};
}

Result<void> remove_file(const fs::path& path) {
  const Result<const wchar_t*> name = windows::wide_path(path);
  if (!name) return fail(name.error());
  if (const int injected = before_change(Change::remove, path)) return fail(file_error(path, injected));
  if (!::DeleteFileW(*name) && ::GetLastError() != ERROR_FILE_NOT_FOUND && ::GetLastError() != ERROR_PATH_NOT_FOUND)
    return fail(file_error(path, int(::GetLastError())));
  return {};
}

Result<void> remove_empty_folder(const fs::path& path) {
  const Result<const wchar_t*> name = windows::wide_path(path);
  if (!name) return fail(name.error());
  if (const int injected = before_change(Change::remove, path)) return fail(file_error(path, injected));
  if (!::RemoveDirectoryW(*name) && ::GetLastError() != ERROR_FILE_NOT_FOUND &&
      ::GetLastError() != ERROR_PATH_NOT_FOUND)
    return fail(file_error(path, int(::GetLastError())));
  return {};
}

Result<std::vector<std::string>> folder_entry_names(const fs::path& path) {
  const Result<const wchar_t*> name = windows::wide_path(path);
  if (!name) return fail(name.error());
  // An empty path names no folder (listing "*" would list the current one).
  if (path.empty()) return fail(file_error(path, int(ERROR_PATH_NOT_FOUND)));
  WIN32_FIND_DATAW entry{};
  const HANDLE listing = ::FindFirstFileW((path / L"*").c_str(), &entry);
  if (listing == INVALID_HANDLE_VALUE) return fail(file_error(path, int(::GetLastError())));
  std::vector<std::string> names;
  do {
    const std::wstring_view entry_name(entry.cFileName);
    if (entry_name != L"." && entry_name != L"..")
      names.push_back(lossy_utf8(std::u16string(entry_name.begin(), entry_name.end())));
  } while (::FindNextFileW(listing, &entry));
  const DWORD error = ::GetLastError();
  ::FindClose(listing);
  if (error != ERROR_NO_MORE_FILES) return fail(file_error(path, int(error)));
  return names;
}

Result<fs::path> real_path(const fs::path& path) {
  const Result<const wchar_t*> name = windows::wide_path(path);
  if (!name) return fail(name.error());
  const Handle file = windows::open_handle(*name, FILE_READ_ATTRIBUTES, FILE_FLAG_BACKUP_SEMANTICS);
  if (!file) return fail(file_error(path, int(::GetLastError())));
  std::wstring resolved(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetFinalPathNameByHandleW(file.get(), resolved.data(), DWORD(resolved.size()),
                                                     FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return fail(file_error(path, int(::GetLastError())));
    const bool fits = length < resolved.size();
    resolved.resize(length);
    if (fits) break;
  }
  // The system answers in its long-path form: \\?\C:\… or \\?\UNC\server\share\….
  if (resolved.starts_with(L"\\\\?\\UNC\\"))
    resolved.replace(0, 8, L"\\\\");
  else if (resolved.starts_with(L"\\\\?\\"))
    resolved.erase(0, 4);
  return fs::path(std::move(resolved));
}

}  // namespace tessel
