// The plain Simpler: one sample over the whole keyboard, with the pad's start, length and loop.
#pragma once

#include <filesystem>

#include "common/result.h"
#include "document/templates.h"
#include "document/xml_tree.h"
#include "preset/settings.h"
#include "samples/measured_samples.h"

namespace tessel {

// Returns the plain Simpler's one part and sets the device's loop switch and the part's loop.
Result<Fragment> build_plain_part(Element device, const DeviceTemplates& templates, const PadSettings& pad,
                                  const MeasuredSample& sample, const std::filesystem::path& project_folder);

}  // namespace tessel
