// Fuzzes a whole conversion: the input becomes a preset folder (preset.xml, two small WAVs of
// its own, one on the card, and optionally a WAV made of input bytes) converted into a fresh
// project folder.
#include <stdlib.h>  // mkdtemp on Linux
#include <unistd.h>  // mkdtemp on macOS

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "driver/convert.h"

namespace {

namespace fs = std::filesystem;

void write(const fs::path& path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A mono 16-bit WAV of `frames` frames at `rate` Hz.
std::string wav(std::uint32_t frames, std::uint32_t rate) {
  const auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  const auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  const std::string samples(frames * 2, '\x11');
  return "RIFF" + u32(36 + frames * 2) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(rate) + u32(rate * 2) +
         u16(2) + u16(16) + "data" + u32(frames * 2) + samples;
}

// The card the preset lives on, made once per process.
const fs::path& card() {
  static const fs::path root = [] {
    std::string pattern = (fs::temp_directory_path() / "tessel-convert-fuzz-XXXXXX").string();
    fs::path made = ::mkdtemp(pattern.data());
    write(made / "Presets/Kit/a.wav", wav(64, 44100));
    write(made / "Presets/Kit/Sub/b.wav", wav(3, 48000));
    write(made / "Samples/c.wav", wav(100, 22050));
    return made;
  }();
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  constexpr std::string_view kMarker("\0WAV\0", 5);
  const std::size_t marker = input.find(kMarker);
  const fs::path kit = card() / "Presets/Kit";
  write(kit / "preset.xml", input.substr(0, marker));
  std::error_code ec;
  fs::remove(kit / "fuzz.wav", ec);
  if (marker != std::string_view::npos) write(kit / "fuzz.wav", input.substr(marker + kMarker.size()));

  const fs::path project = card() / "Project";
  (void)tessel::convert_preset(kit, project, std::nullopt);
  fs::remove_all(project, ec);
  return 0;
}
