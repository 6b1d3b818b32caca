// Measuring a WAV file from its RIFF chunk headers. Only the headers and the first bytes of the
// "fmt " body are read; every other chunk body is skipped with a seek, so no audio is ever read.
#include "instruments/sample_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "common/text.h"

namespace tessel {
namespace {

constexpr std::uint32_t kDefaultRate = 44100;
// The fields we use (rate at 4..7, block alignment at 12..13) lie in the first 14 bytes.
constexpr std::size_t kFmtFieldsSize = 14;

std::uint32_t le32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::uint16_t le16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

// A file opened for reading, closed on every path.
class WavFile {
 public:
  explicit WavFile(int fd) : fd_(fd) {}
  WavFile(const WavFile&) = delete;
  WavFile& operator=(const WavFile&) = delete;
  ~WavFile() { ::close(fd_); }

  // Reads up to `size` bytes, fewer only at the end of the file; returns the count or -errno.
  long read_up_to(unsigned char* buffer, std::size_t size) {
    std::size_t total = 0;
    while (total < size) {
      const ssize_t got = ::read(fd_, buffer + total, size - total);
      if (got < 0) {
        if (errno == EINTR) continue;
        return -errno;
      }
      if (got == 0) break;
      total += std::size_t(got);
    }
    return long(total);
  }

  // Moves forward by `bytes`; returns 0 or errno.
  int skip(std::uint64_t bytes) {
    return ::lseek(fd_, off_t(bytes), SEEK_CUR) < 0 ? errno : 0;
  }

  // Returns the current offset and the file's size, or errno.
  Result<std::pair<std::uint64_t, std::uint64_t>> position_and_size() {
    const off_t here = ::lseek(fd_, 0, SEEK_CUR);
    struct stat status {};
    if (here < 0 || ::fstat(fd_, &status) != 0) return fail(system_error_text(errno));
    return std::pair{std::uint64_t(here), std::uint64_t(status.st_size)};
  }

 private:
  int fd_;
};

std::string file_error(const std::filesystem::path& path, std::string_view what) {
  return path_text(path) + ": " + std::string(what);
}

SampleInfo unmeasured() { return SampleInfo{std::nullopt, kDefaultRate}; }

// A rate of 0 would make every time computed from it infinite; such a file plays at the default.
std::uint32_t usable_rate(std::uint32_t rate) { return rate == 0 ? kDefaultRate : rate; }

// The walk over the chunks that follow the 12-byte RIFF/WAVE header.
Result<SampleInfo> walk_chunks(WavFile& file, const std::filesystem::path& path) {
  bool format_seen = false;
  std::uint32_t rate = kDefaultRate;
  std::uint16_t block_align = 0;
  for (;;) {
    std::array<unsigned char, 8> header{};
    const long got = file.read_up_to(header.data(), header.size());
    if (got != long(header.size())) {
      return SampleInfo{std::nullopt, format_seen ? rate : kDefaultRate};
    }
    const std::string_view id(reinterpret_cast<const char*>(header.data()), 4);
    const std::uint64_t size = le32(header.data() + 4);
    const std::uint64_t padded = size + (size & 1);

    if (id == "fmt " && size >= kFmtFieldsSize) {
      auto where = file.position_and_size();
      if (!where) return fail(file_error(path, where.error()));
      if (where->first + size > where->second) {
        return fail(file_error(path, "the \"fmt \" chunk runs past the end of the file"));
      }
      std::array<unsigned char, kFmtFieldsSize> fields{};
      const long read = file.read_up_to(fields.data(), fields.size());
      if (read < 0) return fail(file_error(path, system_error_text(int(-read))));
      if (read != long(fields.size())) {
        return fail(file_error(path, "the \"fmt \" chunk runs past the end of the file"));
      }
      rate = usable_rate(le32(fields.data() + 4));
      block_align = le16(fields.data() + 12);
      format_seen = true;
      if (const int err = file.skip(padded - kFmtFieldsSize); err != 0) {
        return fail(file_error(path, system_error_text(err)));
      }
      continue;
    }
    if (id == "data" && format_seen && block_align > 0) {
      return SampleInfo{size / block_align, rate};
    }
    // Any other chunk, an unusable "data" chunk, or a "fmt " chunk too short to hold the
    // block alignment: skip the body.
    if (const int err = file.skip(padded); err != 0) {
      return fail(file_error(path, system_error_text(err)));
    }
  }
}

}  // namespace

Result<SampleInfo> read_sample_info(const std::filesystem::path& path) {
  if (path.native().find('\0') != std::string::npos) {
    return fail(file_error(path, "file name contained an unexpected NUL byte"));
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(file_error(path, system_error_text(errno)));
  WavFile file(fd);

  std::array<unsigned char, 12> riff{};
  const long got = file.read_up_to(riff.data(), riff.size());
  if (got < 0) return fail(file_error(path, system_error_text(int(-got))));
  if (got != long(riff.size())) return unmeasured();
  if (std::memcmp(riff.data() + 8, "WAVE", 4) != 0) return unmeasured();
  return walk_chunks(file, path);
}

}  // namespace tessel
