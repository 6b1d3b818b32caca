// The largest presets the converter takes: checked right after reading, before any folder is
// created or any file copied, so a refused preset leaves nothing behind.
#pragma once

#include <cstddef>

#include "common/result.h"
#include "preset/model.h"

namespace tessel {

// The Blackbox has 16 pads; pads outside its grid are kept, but a file claiming thousands of them
// would make a set of gigabytes (every track has a clip slot per scene).
inline constexpr std::size_t kMaxPads = 64;

// Real multisamples have tens of zones, rarely a few hundred; each zone is a copy of the zone
// pattern in the set, so tens of thousands would make a document of hundreds of megabytes.
inline constexpr std::size_t kMaxZonesPerPad = 1024;

// Returns nothing when the preset is within the limits, or the error naming what is too large.
Result<void> check_preset_limits(const Preset& preset);

}  // namespace tessel
