// The POSIX side of Folder: descriptors of open folders, temporaries renamed into place without
// replacing what appeared meanwhile, bounded copies, the lock file, and folder creation.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <thread>
#include <utility>
#include <vector>

#include "files/change_step.h"
#include "files/file_error.h"
#include "files/folder.h"
#include "files/status_posix.h"
#include "files/temporary.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;

// Owns one descriptor.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // Hands the descriptor over to the caller.
  int release() { return std::exchange(fd_, -1); }
  // Closes the descriptor; returns 0 or the error number of close.
  int close() { return ::close(std::exchange(fd_, -1)) == 0 ? 0 : errno; }

 private:
  int fd_;
};

// Writes all of `bytes`; returns 0 or an error number.
int write_all(int fd, const char* bytes, std::size_t size) {
  for (std::size_t done = 0; done < size;) {
    const ssize_t n = ::write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    done += std::size_t(n);
  }
  return 0;
}

// The most one step of a copy moves: between steps the copy looks whether the process was asked
// to stop, so a stop waits for one piece even from a slow card.
constexpr std::uint64_t kCopyPiece = std::uint64_t{1} << 20;

// Returns 0 to copy the piece at `offset` of the copy into `path`, or the error that ends the
// copy: ECANCELED when the process was asked to stop. The first piece was announced already.
int before_piece(std::uint64_t offset, const fs::path& path) {
  if (stop_requested() != 0) return ECANCELED;
  return offset == 0 ? 0 : before_change(Change::write, path);
}

// Copies at most `size` bytes from the start of `from` to `to` by reading and writing, going on
// from `offset`; returns 0 or an error number. A file that shrank meanwhile gives a shorter copy.
int copy_by_reading(int from, int to, std::uint64_t offset, std::uint64_t size, const fs::path& path,
                    const PieceCopied& piece_copied) {
  std::vector<char> buffer(std::size_t(std::min<std::uint64_t>(size, kCopyPiece)));
  while (offset < size) {
    if (const int error = before_piece(offset, path)) return error;
    const std::size_t want = std::size_t(std::min<std::uint64_t>(buffer.size(), size - offset));
    const ssize_t n = ::pread(from, buffer.data(), want, off_t(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    if (const int error = write_all(to, buffer.data(), std::size_t(n))) return error;
    offset += std::uint64_t(n);
    if (piece_copied) piece_copied(offset);
  }
  return 0;
}

// Copies at most `size` bytes from the start of `from` to `to`, the copy into `path`, piece by
// piece, with the kernel's in-place copy where it applies; returns 0 or an error number,
// `source_failed` telling whose it is. `piece_copied` hears of each piece.
int copy_bounded(int from, int to, std::uint64_t size, const fs::path& path, const PieceCopied& piece_copied,
                 bool& source_failed) {
  std::uint64_t done = 0;
#if defined(__linux__)
  while (done < size) {
    if (const int error = before_piece(done, path)) return error;
    loff_t in = loff_t(done);
    const std::size_t want = std::size_t(std::min<std::uint64_t>(size - done, kCopyPiece));
    const ssize_t n = ::copy_file_range(from, &in, to, nullptr, want, 0);
    if (n > 0) {
      done += std::uint64_t(n);
      if (piece_copied) piece_copied(done);
      continue;
    }
    if (n == 0) return 0;
    if (errno == EINTR) continue;
    if (device_gone(errno)) {
      source_failed = true;
      return errno;
    }
    const bool unsupported =
        errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP || errno == EPERM;
    if (!unsupported) return errno;
    break;
  }
#endif
  const int error = copy_by_reading(from, to, done, size, path, piece_copied);
  source_failed = device_gone(error);
  return error;
}

// Returns `name` as the C text of an entry name, or file_error naming `path` when it holds a NUL.
Result<std::string> entry_name(const fs::path& path, std::string_view name) {
  if (name.find('\0') != std::string_view::npos)
    return fail(file_error(path, "file name contained an unexpected NUL byte"));
  return std::string(name);
}

// Returns true when `error` says the system or the file system does not offer the call asked for.
bool unsupported(int error) { return error == ENOSYS || error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP; }

// Renames `from` to `to` in `folder` unless `to` exists; returns 0, EEXIST or another error
// number. Where the system has no such rename, a hard link does the same (it fails on an existing
// name); where the file system has no links either (FAT), the name is looked up once more just
// before an ordinary rename.
int rename_without_replacing(int folder, const char* from, const char* to) {
#if defined(__linux__)
  if (::renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0) return 0;
  if (!unsupported(errno)) return errno;
#elif defined(__APPLE__)
  if (::renameatx_np(folder, from, folder, to, RENAME_EXCL) == 0) return 0;
  if (!unsupported(errno)) return errno;
#endif
  if (::linkat(folder, from, folder, to, 0) == 0) {
    ::unlinkat(folder, from, 0);
    return 0;
  }
  if (errno != EPERM && errno != EMLINK && !unsupported(errno)) return errno;
  struct stat existing {};
  if (::fstatat(folder, to, &existing, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  if (errno != ENOENT) return errno;
  return ::renameat(folder, from, folder, to) == 0 ? 0 : errno;
}

// Puts the finished file `from` in place as `to` (shown as `path`) in `folder`. With `replaces`
// empty, `to` must still be free; otherwise it must still be the file `replaces` describes (or
// gone), so a file that appeared or changed since it was checked is never replaced.
Result<void> place(int folder, const char* from, const char* to, const fs::path& path,
                   const std::optional<FileStatus>& replaces) {
  if (replaces) {
    struct stat existing {};
    if (::fstatat(folder, to, &existing, AT_SYMLINK_NOFOLLOW) == 0) {
      if (!same_unchanged_file(posix::status_of(existing), *replaces))
        return fail(file_error(path, "changed while the conversion ran; it is not replaced"));
      if (const int injected = before_change(Change::rename, path)) return fail(file_error(path, injected));
      if (::renameat(folder, from, folder, to) != 0) return fail(file_error(path, errno));
      return {};
    }
    if (errno != ENOENT) return fail(file_error(path, errno));
  }
  if (const int injected = before_change(Change::rename, path)) return fail(file_error(path, injected));
  if (const int error = rename_without_replacing(folder, from, to)) return fail(file_error(path, error));
  return {};
}
}  // namespace

Result<Folder> Folder::open(const fs::path& path) {
  const Result<const char*> name = posix::c_path(path);
  if (!name) return fail(name.error());
  const int fd = ::open(*name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return fail(file_error(path, errno));
  return Folder(path, fd);
}

Folder::~Folder() {
  if (handle_ >= 0) ::close(int(handle_));
}

Result<Folder> Folder::child(std::string_view name, bool create) const {
  const fs::path path = path_ / name;
  const Result<std::string> leaf = entry_name(path, name);
  if (!leaf) return fail(leaf.error());
  struct stat there {};
  if (create && ::fstatat(int(handle_), leaf->c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0) {
    if (const int injected = before_change(Change::create_folder, path)) return fail(file_error(path, injected));
    if (::mkdirat(int(handle_), leaf->c_str(), 0777) != 0 && errno != EEXIST) return fail(file_error(path, errno));
  }
  const int fd = ::openat(int(handle_), leaf->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return fail(file_error(path, errno));
  return Folder(path, fd);
}

Result<std::optional<FileStatus>> Folder::entry_status(std::string_view name) const {
  const fs::path path = path_ / name;
  const Result<std::string> leaf = entry_name(path, name);
  if (!leaf) return fail(leaf.error());
  struct stat status {};
  if (::fstatat(int(handle_), leaf->c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return std::nullopt;
    return fail(file_error(path, errno));
  }
  return posix::status_of(status);
}

namespace {

// A temporary file being written in a folder: removed unless it was renamed into place, and
// removed by the interrupt handler while it exists.
class Temporary {
 public:
  // Creates a new temporary file in `folder` (open for writing, permission bits `mode` before
  // the umask); error() tells whether that failed.
  Temporary(int folder, const fs::path& folder_path, mode_t mode) : folder_(folder), folder_path_(folder_path) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
      name_ = temporary_name(attempt);
      pending_.emplace(folder_path / name_);
      if (const int injected = before_change(Change::create, folder_path / name_)) {
        errno = injected;
        break;
      }
      fd_ = Descriptor(::openat(folder, name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
      if (fd_) return;
      if (errno != EEXIST) break;
    }
    error_ = errno;
    name_.clear();
    pending_.reset();
  }
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;
  ~Temporary() {
    if (!name_.empty() && before_change(Change::remove, folder_path_ / name_) == 0)
      ::unlinkat(folder_, name_.c_str(), 0);
  }

  // Returns 0 or the error number of creating the file.
  int error() const { return error_; }
  int fd() const { return fd_.get(); }

  // Closes the file, puts it in place as `name` (see place) and returns its status there; fails
  // with file_error naming `path`. The status is read once the file is in place: some file
  // systems (fusefat among them) date a file when it is closed or renamed, not when written.
  Result<FileStatus> close_and_place(const char* name, const fs::path& path,
                                     const std::optional<FileStatus>& replaces) {
    if (const int error = fd_.close()) return fail(file_error(path, error));
    Result<void> placed = place(folder_, name_.c_str(), name, path, replaces);
    if (!placed) return fail(std::move(placed.error()));
    // A link-then-unlink fallback may leave the temporary's name behind; it goes with name_.
    name_.clear();
    struct stat status {};
    if (::fstatat(folder_, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return fail(file_error(path, errno));
    return posix::status_of(status);
  }

 private:
  int folder_;
  fs::path folder_path_;
  int error_ = 0;
  std::string name_;
  Descriptor fd_;
  std::optional<PendingTemporary> pending_;
};

}  // namespace

Result<FileStatus> Folder::write_atomically(std::string_view name, std::string_view bytes,
                                            const std::optional<FileStatus>& replaces) const {
  const fs::path path = path_ / name;
  const Result<std::string> leaf = entry_name(path, name);
  if (!leaf) return fail(leaf.error());
  Temporary temporary(int(handle_), path_, 0666);
  if (temporary.error() != 0) return fail(file_error(path, temporary.error()));
  int error = before_change(Change::write, path);
  if (error == 0) error = write_all(temporary.fd(), bytes.data(), bytes.size());
  if (error != 0) return fail(file_error(path, error));
  return temporary.close_and_place(leaf->c_str(), path, replaces);
}

Result<FileStatus> Folder::copy_in(std::string_view name, const ReadFile& source, const FileStatus& source_status,
                                   const std::optional<FileStatus>& replaces, const PieceCopied& piece_copied) const {
  const fs::path path = path_ / name;
  const Result<std::string> leaf = entry_name(path, name);
  if (!leaf) return fail(leaf.error());
  Temporary temporary(int(handle_), path_, 0600);
  if (temporary.error() != 0) return fail(file_error(path, temporary.error()));
  bool source_failed = false;
  if (const int injected = before_change(Change::write, path)) return fail(file_error(path, injected));
  if (const int error =
          copy_bounded(int(source.handle()), temporary.fd(), source_status.size, path, piece_copied, source_failed))
    return fail(source_failed ? read_error(source.path(), error) : file_error(path, error));
  // The permission bits go with the copy where the file system keeps them; FAT and many FUSE
  // file systems keep none and refuse the change in one of several ways, which costs nothing.
  if (::fchmod(temporary.fd(), mode_t(source_status.permissions)) != 0 && errno != EPERM && !unsupported(errno))
    return fail(file_error(path, errno));
  return temporary.close_and_place(leaf->c_str(), path, replaces);
}

FileLock::~FileLock() {
  if (handle_ >= 0) ::close(int(handle_));  // closing releases the lock
}

Result<std::optional<FileLock>> Folder::lock(std::string_view name, std::chrono::milliseconds patience) const {
  const fs::path path = path_ / name;
  const Result<std::string> leaf = entry_name(path, name);
  if (!leaf) return fail(leaf.error());
  if (const int injected = before_change(Change::lock, path)) return fail(file_error(path, injected));
  Descriptor fd(::openat(int(handle_), leaf->c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (!fd) return fail(file_error(path, errno));
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) return fail(file_error(path, errno));
    if (std::chrono::steady_clock::now() >= deadline || stop_requested() != 0) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return FileLock(fd.release());
}

bool Folder::holds(const FileLock& lock, std::string_view name) const {
  struct stat held {
  }, named{};
  if (::fstat(int(lock.handle_), &held) != 0) return false;
  const Result<std::string> leaf = entry_name(path_ / name, name);
  if (!leaf || ::fstatat(int(handle_), leaf->c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) return false;
  return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

void Folder::remove_lock(FileLock lock, std::string_view name) const {
  // Removed while held: a process that opened it before waits on the removed file and, once it
  // holds it, finds (holds) that the name leads elsewhere.
  const Result<std::string> leaf = entry_name(path_ / name, name);
  if (leaf && before_change(Change::remove, path_ / name) == 0) ::unlinkat(int(handle_), leaf->c_str(), 0);
  FileLock released = std::move(lock);
}

void Folder::remove_temporaries() const {
  const int fd = ::openat(int(handle_), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  DIR* listing = ::fdopendir(fd);
  if (listing == nullptr) {
    ::close(fd);
    return;
  }
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(listing))
    if (is_own_temporary(entry->d_name)) stale.emplace_back(entry->d_name);
  ::closedir(listing);
  for (const std::string& name : stale)
    if (before_change(Change::remove, path_ / name) == 0) ::unlinkat(int(handle_), name.c_str(), 0);
}

Result<void> create_folders(const fs::path& path) {
  // An empty path names no folder; joined with a name it would mean the current folder.
  if (path.empty()) return fail(file_error(path, ENOENT));
  if (const Result<const char*> name = posix::c_path(path); !name) return fail(name.error());
  fs::path prefix;
  for (const fs::path& component : path) {
    prefix /= component;
    if (prefix == path.root_path()) continue;
    struct stat there {};
    if (::stat(prefix.c_str(), &there) == 0 && S_ISDIR(there.st_mode)) continue;
    if (const int injected = before_change(Change::create_folder, prefix)) return fail(file_error(path, injected));
    if (::mkdir(prefix.c_str(), 0777) == 0) continue;
    const int error = errno;
    struct stat status {};
    if (::stat(prefix.c_str(), &status) != 0) return fail(file_error(path, error));
    if (!S_ISDIR(status.st_mode)) return fail(file_error(path, ENOTDIR));
  }
  return {};
}

Result<void> remove_file(const fs::path& path) {
  const Result<const char*> name = posix::c_path(path);
  if (!name) return fail(name.error());
  if (const int injected = before_change(Change::remove, path)) return fail(file_error(path, injected));
  if (::unlink(*name) != 0 && errno != ENOENT) return fail(file_error(path, errno));
  return {};
}

Result<void> remove_empty_folder(const fs::path& path) {
  const Result<const char*> name = posix::c_path(path);
  if (!name) return fail(name.error());
  if (const int injected = before_change(Change::remove, path)) return fail(file_error(path, injected));
  if (::rmdir(*name) != 0 && errno != ENOENT) return fail(file_error(path, errno));
  return {};
}

Result<std::vector<std::string>> folder_entry_names(const fs::path& path) {
  const Result<const char*> name = posix::c_path(path);
  if (!name) return fail(name.error());
  DIR* listing = ::opendir(*name);
  if (listing == nullptr) return fail(file_error(path, errno));
  std::vector<std::string> names;
  errno = 0;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view entry_name = entry->d_name;
    if (entry_name != "." && entry_name != "..") names.emplace_back(entry_name);
  }
  const int error = errno;
  ::closedir(listing);
  if (error != 0) return fail(file_error(path, error));
  return names;
}

Result<fs::path> real_path(const fs::path& path) {
  const Result<const char*> name = posix::c_path(path);
  if (!name) return fail(name.error());
  char* resolved = ::realpath(*name, nullptr);
  if (resolved == nullptr) return fail(file_error(path, errno));
  fs::path result(resolved);
  std::free(resolved);
  return result;
}

}  // namespace tessel
