// Test helper: writes small RIFF/WAVE files, including ones whose headers lie, and scratch
// folders to put them in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace tessel::test {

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

// Writes `bytes` to `path` (creating parent folders) and returns the path.
std::filesystem::path write_file(const std::filesystem::path& path, std::string_view bytes);

// Writes a plain PCM WAV of `frames` silent frames and returns the path.
std::filesystem::path write_wav(const std::filesystem::path& path, std::uint32_t sample_rate,
                                std::uint32_t frames, std::uint16_t channels = 1, std::uint16_t bits = 16);

// A fresh empty folder below the system's temporary folder, removed with everything in it when
// the object goes.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Returns path() / relative.
  std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

 private:
  std::filesystem::path path_;
};

}  // namespace tessel::test
