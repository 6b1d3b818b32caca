// The POSIX side of file status: stat records as FileStatus, and the pseudo file systems.
#include <sys/stat.h>
#if defined(__linux__)
#include <linux/magic.h>
#include <sys/vfs.h>
#else
#include <sys/mount.h>
#include <sys/param.h>
#endif

#include <cerrno>
#include <cstring>

#include "files/file_error.h"
#include "files/status_posix.h"

namespace tessel {
namespace posix {
namespace {

#if defined(__linux__)
struct PseudoFileSystem {
  // Declared with the type of the system's own field, so pseudo_name compares like with like.
  decltype(statfs::f_type) magic;
  std::string_view name;
};

// File systems whose "regular files" the kernel makes up on reading: their sizes mean nothing
// and some read without end.
constexpr PseudoFileSystem kPseudoFileSystems[] = {
    {PROC_SUPER_MAGIC, "proc"},       {SYSFS_MAGIC, "sysfs"},
    {DEBUGFS_MAGIC, "debugfs"},       {TRACEFS_MAGIC, "tracefs"},
    {SECURITYFS_MAGIC, "securityfs"}, {CGROUP_SUPER_MAGIC, "cgroup"},
    {CGROUP2_SUPER_MAGIC, "cgroup2"}, {BPF_FS_MAGIC, "bpf"},
    {PSTOREFS_MAGIC, "pstore"},       {EFIVARFS_MAGIC, "efivarfs"},
    {DEVPTS_SUPER_MAGIC, "devpts"},   {NSFS_MAGIC, "nsfs"},
    {SELINUX_MAGIC, "selinuxfs"},     {0x62656570, "configfs"},
    {0x65735543, "fusectl"},          {BINFMTFS_MAGIC, "binfmt_misc"},
};

// The name returned points at a string literal, so a FileStatus can keep the view without owning
// it. Empty means the file system is not in the table.
std::string_view pseudo_name(const struct statfs& fs) {
  for (const PseudoFileSystem& pseudo : kPseudoFileSystems)
    if (fs.f_type == pseudo.magic) return pseudo.name;
  return {};
}
#else
std::string_view pseudo_name(const struct statfs& fs) {
  if (std::strcmp(fs.f_fstypename, "devfs") == 0) return "devfs";
  return {};
}
#endif

}  // namespace

// A C call stops at the first NUL, so "a\0b" would silently reach the file "a"; such a path is
// refused instead. The pointer returned belongs to `path` and holds only while that lives
// unchanged.
Result<const char*> c_path(const std::filesystem::path& path) {
  if (path.native().find('\0') != std::string::npos)
    return fail(file_error(path, "file name contained an unexpected NUL byte"));
  return path.c_str();
}

// Devices, pipes and sockets match none of the tests below and keep the kind other.
FileStatus status_of(const struct stat& status, std::string_view pseudo) {
  FileStatus result;
  result.id = {std::uint64_t(status.st_dev), std::uint64_t(status.st_ino)};
  if (S_ISREG(status.st_mode))
    result.kind = FileKind::regular;
  else if (S_ISDIR(status.st_mode))
    result.kind = FileKind::folder;
  else if (S_ISLNK(status.st_mode))
    result.kind = FileKind::link;
  result.size = status.st_size < 0 ? 0 : std::uint64_t(status.st_size);
  // Drops the file type and the set-uid, set-gid and sticky bits: 0104755 becomes 0755.
  result.permissions = std::uint32_t(status.st_mode & 0777);
  result.modified_seconds = status.st_mtime < 0 ? 0 : std::int64_t(status.st_mtime);
#if defined(__APPLE__)
  const struct timespec& modified = status.st_mtimespec;
#else
  const struct timespec& modified = status.st_mtim;
#endif
  // A time before 1970 leaves the 0 set by default, in line with the seconds above. 5 s and 7 ns
  // give 5'000'000'007.
  if (modified.tv_sec >= 0)
    result.modified_nanoseconds = std::int64_t(modified.tv_sec) * 1'000'000'000 + modified.tv_nsec;
  result.pseudo_file_system = pseudo;
  return result;
}

// A failed fstatfs gives an empty name, the same answer as for an ordinary file system; callers
// can't tell the two apart.
std::string_view pseudo_file_system_of(int fd) {
  struct statfs fs {};
  return ::fstatfs(fd, &fs) == 0 ? pseudo_name(fs) : std::string_view{};
}

std::string_view pseudo_file_system_at(const char* path) {
  struct statfs fs {};
  return ::statfs(path, &fs) == 0 ? pseudo_name(fs) : std::string_view{};
}

// Folders, links and devices pass through unchanged, without a system call.
FileStatus with_pseudo_of(FileStatus status, int fd) {
  if (status.kind == FileKind::regular) status.pseudo_file_system = pseudo_file_system_of(fd);
  return status;
}

}  // namespace posix

Result<FileStatus> file_status(const std::filesystem::path& path) {
  const Result<const char*> name = posix::c_path(path);
  if (!name) return fail(name.error());
  struct stat status {};
  if (::stat(*name, &status) != 0) return fail(file_error(path, errno));
  // Like stat, statfs follows links, so it is the target's file system that is named.
  const std::string_view pseudo = S_ISREG(status.st_mode) ? posix::pseudo_file_system_at(*name) : "";
  return posix::status_of(status, pseudo);
}

Result<std::optional<FileStatus>> entry_status(const std::filesystem::path& path) {
  const Result<const char*> name = posix::c_path(path);
  if (!name) return fail(name.error());
  struct stat status {};
  if (::lstat(*name, &status) != 0) {
    // Only ENOENT counts as no entry; a parent that is a file (ENOTDIR) is an error. A dangling
    // link does exist for lstat and is returned as a link, where file_status fails.
    if (errno == ENOENT) return std::nullopt;
    return fail(file_error(path, errno));
  }
  return posix::status_of(status);
}

}  // namespace tessel
