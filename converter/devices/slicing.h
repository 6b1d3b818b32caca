// The sliced Simpler: one sample cut at the pad's slice positions, optionally warped so the whole
// sample lasts the pad's beat count.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "common/result.h"
#include "document/templates.h"
#include "document/xml_tree.h"
#include "preset/model.h"
#include "preset/settings.h"
#include "samples/measured_samples.h"

namespace tessel {

// Returns the pad's slice positions sorted ascending without duplicates, at most the 64 first.
std::vector<std::int64_t> normalised_slices(const Pad& pad);

// Returns the sliced Simpler's one part for `slices` (normalised, not empty) and sets the
// device's playback mode.
Result<Fragment> build_sliced_part(Element device, const DeviceTemplates& templates, const PadSettings& pad,
                                   const std::vector<std::int64_t>& slices,
                                   const MeasuredSample& sample,
                                   const std::filesystem::path& project_folder);

}  // namespace tessel
