// The sampler instrument of a pad: a plain or sliced Simpler, or a Sampler for a multisample
// pad, with the pad's transpose, volume, filter and envelope.
#pragma once

#include <filesystem>
#include <optional>

#include "common/result.h"
#include "document/templates.h"
#include "document/xml_tree.h"
#include "preset/settings.h"
#include "samples/measured_samples.h"

namespace tessel {

// Returns the device for `pad`, its pointee ids taken from `next_pointee_id` on, nothing when no
// zone has its sample (no ids taken), or an error text.
Result<std::optional<Fragment>> build_instrument(const DeviceTemplates& templates, const PadSettings& pad,
                                                 const MeasuredSamples& samples,
                                                 const std::filesystem::path& project_folder, bool one_shot,
                                                 std::int64_t& next_pointee_id);

// Adds a note for each of the pad's settings the instrument cannot take as it stands: a volume
// below its row's floor (the note the row wrote), an attack longer than the one-shot fade-in.
void note_instrument_limits(PadIndex index, const PadSettings& pad, bool one_shot, ConversionNotes& notes);

}  // namespace tessel
