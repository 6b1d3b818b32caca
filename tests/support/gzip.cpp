// Unpacking one gzip member with libdeflate, growing the buffer from the length in its trailer.
#include "support/gzip.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>

#include <libdeflate.h>

#include "files/file_error.h"

namespace tessel::testing {

namespace {

// Decompressed members larger than this are refused rather than allocated.
constexpr std::size_t kMaxDecompressedBytes = std::size_t{1} << 30;

struct DecompressorDeleter {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

}  // namespace

Result<std::string> gzip_decompress(std::string_view data) {
  if (data.size() < 18) return fail("gzip: data too short");
  const std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(libdeflate_alloc_decompressor());
  if (!decompressor) return fail(system_error_text(ENOMEM));
  // The trailer holds the length modulo 2^32: a starting guess, grown when it proves short.
  const auto* tail = reinterpret_cast<const unsigned char*>(data.data() + data.size() - 4);
  std::size_t capacity = std::uint32_t{tail[0]} | std::uint32_t{tail[1]} << 8 | std::uint32_t{tail[2]} << 16 |
                         std::uint32_t{tail[3]} << 24;
  capacity = std::max<std::size_t>(capacity, 64);
  for (;;) {
    if (capacity > kMaxDecompressedBytes) return fail("gzip: content too large");
    std::string out(capacity, '\0');
    std::size_t size = 0;
    const libdeflate_result result =
        libdeflate_gzip_decompress(decompressor.get(), data.data(), data.size(), out.data(), out.size(), &size);
    if (result == LIBDEFLATE_SUCCESS) {
      out.resize(size);
      return out;
    }
    if (result != LIBDEFLATE_INSUFFICIENT_SPACE) return fail("gzip: corrupt data");
    capacity *= 2;
  }
}

}  // namespace tessel::testing
