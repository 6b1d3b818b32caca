// Measuring a sample file: the frame count and sample rate of a WAV, read from its chunk headers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "common/result.h"

namespace tessel {

struct SampleInfo {
  std::optional<std::uint64_t> frame_count;  // absent when no usable "data" chunk was reached
  std::uint32_t sample_rate = 44100;
  bool wav = true;  // false: not a RIFF/WAVE file, so nothing was measured
  // The "data" chunk declares more audio than the file holds (or the 0 of an unfinished
  // recording): the frame count is what the file holds, in whole frames.
  bool declares_more = false;
};

// Returns the frame count and rate read from the RIFF/WAVE chunk headers; a file that is not
// WAV measures as no frame count at 44100 Hz; a "data" size past the end of the file (or 0) is
// replaced by the bytes the file holds. A "fmt " chunk with rate 0 counts as 44100 Hz, and
// one shorter than 14 bytes (no block alignment) is skipped. At most kMaxChunks chunks are
// walked: a file with more before its "data" chunk measures as having no frame count. Fails,
// naming the file, when it cannot be opened or read or its "fmt " chunk runs past its end.
Result<SampleInfo> read_sample_info(const std::filesystem::path& path);

// Real WAV files hold a handful of chunks; an unfinished recording can look like millions.
inline constexpr std::size_t kMaxChunks = 1024;

}  // namespace tessel
