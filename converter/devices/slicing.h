// The sliced Simpler: one sample cut at the pad's slice positions, optionally warped so the whole
// sample lasts the pad's beat count.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "common/result.h"
#include "document/templates.h"
#include "document/xml_tree.h"
#include "preset/settings.h"
#include "samples/measured_samples.h"

namespace tessel {

// Returns the sliced Simpler's one part for the pad's slices (not empty) and sets the device's
// playback mode.
Result<Fragment> build_sliced_part(Element device, const DeviceTemplates& templates, const PadSettings& pad,
                                   const MeasuredSample& sample, const std::filesystem::path& project_folder);

}  // namespace tessel
