// The .als gzip member, compressed with libdeflate, and its decompression for the tests.
#include "driver/gzip.h"

#include <cerrno>
#include <cstdint>
#include <memory>

#include <libdeflate.h>

#include "files/file_error.h"

namespace tessel {

namespace {

// libdeflate's level 5 makes sets about the size gzip -6 makes (124 KB against 122 KB for the
// benchmark set) in three quarters of the time of its level 6 (117 KB); compressing is a third of
// a conversion.
constexpr int kCompressionLevel = 5;

// Bytes 4 to 9 of the member: modification time 0, extra flags 0, operating system 255.
constexpr unsigned char kHeaderTail[] = {0x00, 0x00, 0x00, 0x00, 0x00, 0xFF};

// Decompressed members larger than this are refused rather than allocated.
constexpr std::size_t kMaxDecompressedBytes = std::size_t{1} << 30;

struct CompressorDeleter {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
struct DecompressorDeleter {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

}  // namespace

Result<std::string> gzip_compress(std::string_view data) {
  const std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
      libdeflate_alloc_compressor(kCompressionLevel));
  if (!compressor) return fail(system_error_text(ENOMEM));
  // Left uninitialised: the bound is about the size of the input, and only the few pages the
  // compressed bytes land in are ever touched.
  const std::size_t bound = libdeflate_gzip_compress_bound(compressor.get(), data.size());
  const auto buffer = std::make_unique_for_overwrite<char[]>(bound);
  const std::size_t size = libdeflate_gzip_compress(compressor.get(), data.data(), data.size(), buffer.get(), bound);
  if (size == 0) return fail(system_error_text(ENOBUFS));
  std::string out(buffer.get(), size);
  // The header's tail is fixed whatever the compressor writes there.
  std::copy(std::begin(kHeaderTail), std::end(kHeaderTail), out.begin() + 4);
  return out;
}

Result<std::string> gzip_decompress(std::string_view data) {
  if (data.size() < 18) return fail("gzip: data too short");
  const std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(
      libdeflate_alloc_decompressor());
  if (!decompressor) return fail(system_error_text(ENOMEM));
  // The trailer holds the length modulo 2^32: a starting guess, grown when it proves short.
  const auto* tail = reinterpret_cast<const unsigned char*>(data.data() + data.size() - 4);
  std::size_t capacity = std::uint32_t{tail[0]} | std::uint32_t{tail[1]} << 8 |
                         std::uint32_t{tail[2]} << 16 | std::uint32_t{tail[3]} << 24;
  capacity = std::max<std::size_t>(capacity, 64);
  for (;;) {
    if (capacity > kMaxDecompressedBytes) return fail("gzip: content too large");
    std::string out(capacity, '\0');
    std::size_t size = 0;
    const libdeflate_result result = libdeflate_gzip_decompress(
        decompressor.get(), data.data(), data.size(), out.data(), out.size(), &size);
    if (result == LIBDEFLATE_SUCCESS) {
      out.resize(size);
      return out;
    }
    if (result != LIBDEFLATE_INSUFFICIENT_SPACE) return fail("gzip: corrupt data");
    capacity *= 2;
  }
}

}  // namespace tessel
