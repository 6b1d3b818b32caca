// The sampler instrument of a pad: a plain or sliced Simpler, or a Sampler for a multisample
// pad, with the pad's transpose, volume, filter and envelope.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>

#include "common/copied_samples.h"
#include "common/result.h"
#include "liveset/templates.h"
#include "liveset/xml_tree.h"
#include "preset/model.h"
#include "preset/settings.h"

namespace tessel {

// Where one sample sits in an instrument.
struct SampleZone {
  std::int64_t key_min = 0, key_max = 127;
  std::int64_t vel_min = 1, vel_max = 127;
  std::int64_t root_key = 60;
  std::int64_t sample_start = 0;
  std::int64_t sample_length = 0;  // 0: to the end of the sample
};

// A built MultiSamplePart and the sample rate measured for its sample.
struct SamplePart {
  Fragment part;  // a MultiSamplePart
  std::uint32_t sample_rate = 44100;
};

// Returns the device for `pad`, nothing when no zone has its sample, or an error text.
Result<std::optional<Fragment>> build_instrument(const DeviceTemplates& templates, const Pad& pad,
                                                 const PadSettings& settings, const CopiedSamples& copied,
                                                 const std::filesystem::path& project_folder, bool one_shot);

// Returns a MultiSamplePart for `sample` placed by `zone`, with the measured sample rate.
Result<SamplePart> build_sample_part(Element sample_part_template, const std::filesystem::path& sample,
                                     const std::filesystem::path& project_folder, const SampleZone& zone);

// Sets the device's filter from dualfilcutoff and res.
Result<void> apply_filter(Element device, const PadSettings& pad);

// Sets the classic envelope, or the one-shot envelope and playback mode.
Result<void> apply_envelope(Element device, const PadSettings& pad, bool one_shot);

// Returns how many beats one trigger of the pad sounds at `tempo` (120 when not a positive
// finite number), or nothing for pads that do not play once through or whose pitch leaves no
// finite length. Never fails.
std::optional<double> one_shot_length(const Pad& pad, const PadSettings& settings, const CopiedSamples& copied,
                                      double tempo);

}  // namespace tessel
