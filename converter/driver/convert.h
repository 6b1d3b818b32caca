// Converts one preset folder into one Live project folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "common/result.h"
#include "driver/conversion_summary.h"
#include "driver/copy_samples.h"

namespace tessel {

// How a preset is laid out in its set, and who hears how its conversion goes.
struct ConvertOptions {
  bool drum_rack = false;      // the pads that play as one note go into one Drum Rack
  CopyProgress copy_progress;  // the bytes of the samples copied, when set
};

// Returns the summary of converting `preset_folder` into `output_folder` (or "<name> Project"
// beside the preset folder), or the first error text. A project whose set is already the one this
// conversion would write (see unchanged_summary) is left as it is, without a byte written, and the
// summary is the one its record keeps, marked unchanged.
Result<ConversionSummary> convert_preset(const std::filesystem::path& preset_folder,
                                         const std::optional<std::filesystem::path>& output_folder,
                                         const std::optional<std::string>& name_override,
                                         const ConvertOptions& options = {});

}  // namespace tessel
