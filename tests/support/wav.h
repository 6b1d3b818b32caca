// RIFF/WAVE files for tests, including ones whose headers lie.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace tessel::testing {

// One RIFF chunk. `declared_size` replaces the body's real size in the header when set, so a
// chunk can claim more (or fewer) bytes than it holds. A pad byte follows an odd-sized body.
struct Chunk {
  std::string id;
  std::string body;
  std::optional<std::uint32_t> declared_size;
};

// Returns a PCM "fmt " chunk (16 bytes) for the given rate and layout.
Chunk fmt_chunk(std::uint32_t sample_rate, std::uint16_t channels = 1, std::uint16_t bits = 16);

// Returns a "data" chunk holding `bytes` zero bytes.
Chunk data_chunk(std::uint32_t bytes);

// Returns "RIFF", a size, the form type ("WAVE" unless given) and the chunks, in order.
std::string riff(std::initializer_list<Chunk> chunks, std::string_view form = "WAVE");

// Returns a mono 16-bit PCM WAV at 44100 Hz holding `frames` frames of a ramp.
std::string tiny_wav(std::uint32_t frames = 8);

// Writes a plain PCM WAV of `frames` silent frames (creating parent folders) and returns the path.
std::filesystem::path write_wav(const std::filesystem::path& path, std::uint32_t sample_rate, std::uint32_t frames,
                                std::uint16_t channels = 1, std::uint16_t bits = 16);

}  // namespace tessel::testing
