// Sample-level operations shared by every instrument and clip builder: measuring a WAV from its
// chunk headers, the SampleRef block, a sample's display name, warp markers and pitch splitting.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "common/result.h"
#include "document/xml_tree.h"

namespace tessel {

struct SampleInfo {
  std::optional<std::uint64_t> frame_count;  // absent when no usable "data" chunk was reached
  std::uint32_t sample_rate = 44100;
};

// Returns the frame count and rate read from the RIFF/WAVE chunk headers; a file that is not
// WAV measures as no frame count at 44100 Hz. A "fmt " chunk with rate 0 counts as 44100 Hz, and
// one shorter than 14 bytes (no block alignment) is skipped. Fails, naming the file, when it
// cannot be opened or read or its "fmt " chunk runs past the end of the file.
Result<SampleInfo> read_sample_info(const std::filesystem::path& path);

// Fills a SampleRef block for `sample` below `project_folder`; fails with
// "sample outside the project", a missing-element text, or a system error naming the file.
Result<void> write_sample_ref(Element sample_ref, const std::filesystem::path& sample,
                              const std::filesystem::path& project_folder, std::int64_t default_duration,
                              std::uint32_t default_sample_rate);

// Returns the file name without its last extension ("kick.wav" → "kick", ".hidden" stays).
std::string sample_name(const std::filesystem::path& path);

// Replaces the markers with (0 s, 0 beats) and (seconds, beats).
void write_warp_markers(Element warp_markers, double seconds, double beats);

// Returns the pad pitch (thousandths of a semitone) as whole semitones and cents.
std::pair<std::int64_t, double> split_pitch(std::int64_t pitch);

}  // namespace tessel
