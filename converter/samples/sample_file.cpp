// Measuring a WAV file from its RIFF chunk headers. The headers are taken from a small window of
// the file that is read again only when a chunk header lies outside it, so no audio is read and
// a file of many tiny chunks costs a few reads; the walk stops after kMaxChunks chunks.
#include "samples/sample_file.h"

#include <array>
#include <cstring>
#include <string_view>

#include "files/file_error.h"
#include "files/read_file.h"

namespace tessel {
namespace {

constexpr std::uint32_t kDefaultRate = 44100;
// The fields we use (rate at 4..7, block alignment at 12..13) lie in the first 14 bytes.
constexpr std::size_t kFmtFieldsSize = 14;
constexpr std::string_view kFmtPastEnd = "the \"fmt \" chunk runs past the end of the file";

std::uint32_t le32(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
}

std::uint16_t le16(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return std::uint16_t(b[0] | b[1] << 8);
}

// The part of the file last read, refilled from wherever the next bytes are asked for.
class Window {
 public:
  explicit Window(const ReadFile& file) : file_(file) {}

  // Returns the `size` bytes at `offset` (at most the window's size), nothing when the file
  // ends before them, or the read error.
  Result<const char*> bytes_at(std::uint64_t offset, std::size_t size) {
    if (offset < start_ || offset + size > start_ + length_) {
      const Result<std::size_t> got = file_.read_at(offset, buffer_);
      if (!got) return fail(got.error());
      start_ = offset;
      length_ = *got;
    }
    if (offset + size > start_ + length_) return nullptr;
    return buffer_.data() + (offset - start_);
  }

 private:
  const ReadFile& file_;
  std::array<char, 4096> buffer_{};
  std::uint64_t start_ = 0;
  std::size_t length_ = 0;
};

SampleInfo unmeasured() { return SampleInfo{std::nullopt, kDefaultRate, false}; }

// A rate of 0 would make every time computed from it infinite; such a file plays at the default.
std::uint32_t usable_rate(std::uint32_t rate) { return rate == 0 ? kDefaultRate : rate; }

// The walk over the chunks that follow the 12-byte RIFF/WAVE header of a file of `file_size`.
Result<SampleInfo> walk_chunks(Window& window, const std::filesystem::path& path, std::uint64_t file_size) {
  bool format_seen = false;
  std::uint32_t rate = kDefaultRate;
  std::uint16_t block_align = 0;
  std::uint64_t offset = 12;
  for (std::size_t chunk = 0; chunk < kMaxChunks && offset + 8 <= file_size; ++chunk) {
    const Result<const char*> header = window.bytes_at(offset, 8);
    if (!header) return fail(header.error());
    if (*header == nullptr) break;
    const std::string_view id(*header, 4);
    const std::uint64_t size = le32(*header + 4);
    const std::uint64_t body = offset + 8;
    offset = body + size + (size & 1);

    if (id == "fmt " && size >= kFmtFieldsSize) {
      if (body + size > file_size) return fail(file_error(path, kFmtPastEnd));
      const Result<const char*> fields = window.bytes_at(body, kFmtFieldsSize);
      if (!fields) return fail(fields.error());
      if (*fields == nullptr) return fail(file_error(path, kFmtPastEnd));
      rate = usable_rate(le32(*fields + 4));
      block_align = le16(*fields + 12);
      format_seen = true;
    } else if (id == "data" && format_seen && block_align > 0) {
      // An unfinished recording declares 0 or 0xFFFFFFFF, and a cut-short one more than it
      // holds: such a chunk is measured by the bytes that are there.
      const std::uint64_t held = file_size - body;
      if (size == 0 || size > held) return SampleInfo{held / block_align, rate, true, held > 0};
      return SampleInfo{size / block_align, rate};
    }
    // Any other chunk, an unusable "data" chunk, or a "fmt " chunk too short to hold the block
    // alignment: its body is passed over.
  }
  return SampleInfo{std::nullopt, format_seen ? rate : kDefaultRate};
}

}  // namespace

Result<SampleInfo> read_sample_info(const std::filesystem::path& path) {
  const Result<ReadFile> file = ReadFile::open(path);
  if (!file) return fail(file.error());
  const Result<FileStatus> status = file->status();
  if (!status) return fail(status.error());
  Window window(*file);
  const Result<const char*> riff = window.bytes_at(0, 12);
  if (!riff) return fail(riff.error());
  if (*riff == nullptr || std::memcmp(*riff + 8, "WAVE", 4) != 0) return unmeasured();
  return walk_chunks(window, path, status->size);
}

}  // namespace tessel
