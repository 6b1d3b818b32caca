// The POSIX side of reading files: descriptors, positioned reads and whole small files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "files/file_error.h"
#include "files/read_file.h"
#include "files/status_posix.h"

namespace tessel {

Result<ReadFile> ReadFile::open(const std::filesystem::path& path) {
  const Result<const char*> name = posix::c_path(path);
  if (!name) return fail(name.error());
  // O_NONBLOCK keeps a FIFO from holding the open up; regular files read as usual with it.
  const int fd = ::open(*name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fail(read_error(path, errno));
  return ReadFile(path, fd);
}

ReadFile::~ReadFile() {
  // A moved-from ReadFile holds -1 and closes nothing.
  if (handle_ >= 0) ::close(int(handle_));
}

Result<FileStatus> ReadFile::status() const {
  struct stat status {};
  if (::fstat(int(handle_), &status) != 0) return fail(file_error(path_, errno));
  return posix::with_pseudo_of(posix::status_of(status), int(handle_));
}

Result<std::size_t> ReadFile::read_at(std::uint64_t offset, std::span<char> buffer) const {
  std::size_t total = 0;
  // pread may return less than asked, so the rest is requested again: with 10 bytes wanted at
  // offset 100 and 6 received, the next call asks for 4 at 106.
  while (total < buffer.size()) {
    const ssize_t got = ::pread(int(handle_), buffer.data() + total, buffer.size() - total, off_t(offset + total));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return fail(read_error(path_, errno));
    // End of file gives a short count, or 0 when `offset` is at or past the end, not an error.
    if (got == 0) break;
    total += std::size_t(got);
  }
  return total;
}

Result<std::string> read_small_file(const std::filesystem::path& path, std::size_t max_bytes, std::string_view shown) {
  // Both arms yield a temporary path, which the reference keeps alive until the function returns.
  const std::filesystem::path& label = shown.empty() ? path : std::filesystem::path(shown);
  const auto relabel = [&](int error) { return fail(file_error(label, error)); };
  const Result<const char*> name = posix::c_path(path);
  // Built anew instead of passing on name.error(), so that the message begins with `label`.
  if (!name) return fail(file_error(label, "file name contained an unexpected NUL byte"));
  const int fd = ::open(*name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return relabel(errno);
  // Closes the descriptor on every return below.
  const struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  std::string content;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return relabel(errno);
    if (n == 0) return content;
    content.append(buffer, std::size_t(n));
    // Tested after the append, so `content` may pass the limit by up to one 64 KiB piece before
    // failing. With a limit of 1 MiB, 16 full pieces (1048576 bytes) pass and one more byte fails.
    if (content.size() > max_bytes)
      return fail(file_error(label, "too large (more than " + std::to_string(max_bytes >> 20) + " MiB)"));
  }
}

}  // namespace tessel
