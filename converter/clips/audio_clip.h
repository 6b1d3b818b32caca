// Warped, looping session audio clips for pads in clip mode.
#pragma once

#include <filesystem>

#include "common/result.h"
#include "document/xml_tree.h"
#include "preset/settings.h"
#include "samples/measured_samples.h"

namespace tessel {

// Returns the AudioClip pattern `clip` filled from `pad`, playing the copy at `sample`. A sample
// with no frames to stretch gives a clip of `beatcount` beats, or one beat. A `tempo` that is not
// a positive finite number counts as 120.
Result<Fragment> build_audio_clip(Fragment clip, const PadSettings& pad, const MeasuredSample& sample,
                                  const std::filesystem::path& project_folder, double tempo);

}  // namespace tessel
