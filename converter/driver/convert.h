// Converts one preset folder into one Live project folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "driver/copy_samples.h"
#include "liveset/build_live_set.h"
#include "preset/conversion_notes.h"

namespace tessel {

struct ConversionSummary {
  std::filesystem::path set_path;
  std::string tempo;  // globtempo exactly as stored
  std::vector<std::string> missing_samples;
  std::vector<std::string> silent_tracks;
  std::uint64_t scenes = 0;
  std::uint64_t dropped_notes = 0;
  std::uint64_t pad_count = 0;
  ConversionNotes notes;       // what did not carry over as it stands
  std::vector<PadReport> kit;  // every pad, ascending, as the set plays it
};

// How a preset is laid out in its set, and who hears how its conversion goes.
struct ConvertOptions {
  bool drum_rack = false;      // the pads that play as one note go into one Drum Rack
  CopyProgress copy_progress;  // the bytes of the samples copied, when set
};

// Returns the summary of converting `preset_folder` into `output_folder` (or "<name> Project"
// beside the preset folder), or the first error text.
Result<ConversionSummary> convert_preset(const std::filesystem::path& preset_folder,
                                         const std::optional<std::filesystem::path>& output_folder,
                                         const std::optional<std::string>& name_override,
                                         const ConvertOptions& options = {});

}  // namespace tessel
