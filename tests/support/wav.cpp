// RIFF/WAVE bytes for tests: well-formed files and ones whose headers lie.
#include "support/wav.h"

#include "support/files.h"

namespace tessel::testing {
namespace {

void put_le(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xff));
}

}  // namespace

Chunk fmt_chunk(std::uint32_t sample_rate, std::uint16_t channels, std::uint16_t bits) {
  const std::uint16_t block_align = std::uint16_t(channels * ((bits + 7) / 8));
  std::string body;
  put_le(body, 1, 2);  // PCM
  put_le(body, channels, 2);
  put_le(body, sample_rate, 4);
  put_le(body, std::uint64_t(sample_rate) * block_align, 4);
  put_le(body, block_align, 2);
  put_le(body, bits, 2);
  return {"fmt ", body, std::nullopt};
}

Chunk data_chunk(std::uint32_t bytes) { return {"data", std::string(bytes, '\0'), std::nullopt}; }

std::string riff(std::initializer_list<Chunk> chunks, std::string_view form) {
  std::string content(form);
  for (const Chunk& chunk : chunks) {
    content += chunk.id.substr(0, 4);
    put_le(content, chunk.declared_size.value_or(std::uint32_t(chunk.body.size())), 4);
    content += chunk.body;
    if (chunk.body.size() % 2 == 1) content.push_back('\0');
  }
  std::string out = "RIFF";
  put_le(out, content.size(), 4);
  return out + content;
}

std::string tiny_wav(std::uint32_t frames) {
  std::string ramp;
  for (std::uint32_t i = 0; i < frames; ++i) put_le(ramp, std::uint16_t(i * 997), 2);
  return riff({fmt_chunk(44100), {"data", ramp, std::nullopt}});
}

std::filesystem::path write_wav(const std::filesystem::path& path, std::uint32_t sample_rate, std::uint32_t frames,
                                std::uint16_t channels, std::uint16_t bits) {
  const Chunk format = fmt_chunk(sample_rate, channels, bits);
  const std::uint32_t block_align = std::uint32_t(channels * ((bits + 7) / 8));
  return write_file(path, riff({format, data_chunk(frames * block_align)}));
}

}  // namespace tessel::testing
