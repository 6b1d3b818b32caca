// Compressing a set into one gzip member with libdeflate.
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

struct CompressorDeleter {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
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

}  // namespace tessel
