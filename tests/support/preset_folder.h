// Small preset folders built inside a test: a temporary folder that cleans up after itself,
// file helpers and a tiny WAV writer.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <expected>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace tessel::testing {

// A fresh folder below the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tessel-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    // Resolved, so paths the converter reports compare equal to ours.
    path_ = std::filesystem::canonical(pattern);
  }
  ~TempDir() {
    std::error_code ec;
    // Tests may leave read-only files or folders behind; make them removable first.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      if (!it->is_symlink()) ::chmod(it->path().c_str(), 0700);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

 private:
  std::filesystem::path path_;
};

// Writes `bytes` to `path`, creating its parent folders.
inline void write_file(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) ADD_FAILURE() << "cannot write " << path;
}

// Returns the content of `path`, or the empty text when it cannot be read.
inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Returns a mono 16-bit PCM WAV at 44100 Hz holding `frames` frames of a ramp.
inline std::string tiny_wav(std::uint32_t frames = 8) {
  const auto u32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
  };
  const auto u16 = [](std::uint16_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; };
  std::string data;
  for (std::uint32_t i = 0; i < frames; ++i) data += u16(static_cast<std::uint16_t>(i * 997));
  return "RIFF" + u32(36 + static_cast<std::uint32_t>(data.size())) + "WAVE" + "fmt " + u32(16) + u16(1) +
         u16(1) + u32(44100) + u32(44100 * 2) + u16(2) + u16(16) + "data" +
         u32(static_cast<std::uint32_t>(data.size())) + data;
}

// Returns the error text of `result`, or the empty text when it holds a value.
template <typename T, typename E>
std::string error_of(const std::expected<T, E>& result) {
  return result ? std::string() : std::string(result.error());
}

// Returns a preset.xml whose session holds `cells`.
inline std::string preset_xml(std::string_view cells) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<document version=\"2\"><session>" +
         std::string(cells) + "</session></document>\n";
}

// Returns a sample cell for the pad at `row`, `column` playing `filename`.
inline std::string sample_cell(int row, int column, std::string_view filename) {
  return "<cell row=\"" + std::to_string(row) + "\" column=\"" + std::to_string(column) +
         "\" layer=\"0\" type=\"sample\" filename=\"" + std::string(filename) + "\"><params/></cell>";
}

}  // namespace tessel::testing
