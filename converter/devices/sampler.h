// The Sampler of a multisample pad: one zone per asset, mapped from the assets' own key ranges
// or, when no asset names a root note, laid out automatically from key 36 upwards.
#pragma once

#include <filesystem>
#include <vector>

#include "common/result.h"
#include "document/templates.h"
#include "document/xml_tree.h"
#include "preset/settings.h"
#include "samples/measured_samples.h"

namespace tessel {

// Returns the Sampler's parts: one per selected asset whose sample was copied, in zone order.
Result<std::vector<Fragment>> build_sampler_parts(const DeviceTemplates& templates, const PadSettings& pad,
                                                  const MeasuredSamples& samples,
                                                  const std::filesystem::path& project_folder);

}  // namespace tessel
