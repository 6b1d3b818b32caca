// One-shot pads: either played in one-shot mode or their notes lengthened to the sample's
// playing time, never past the next note of the same key nor the end of the clip.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <vector>

#include "liveset/sequences.h"
#include "preset/settings.h"
#include "samples/measured_samples.h"

namespace tessel {

// Returns how many beats one trigger of the pad sounds at `tempo` (the default tempo when not a
// positive finite number), or nothing for pads that do not play once through or whose pitch
// leaves no finite length. Never fails.
std::optional<double> one_shot_length(const PadSettings& settings, const MeasuredSamples& samples, double tempo);

// Lengthens notes in `scenes` in place; returns the pads to build in one-shot mode.
std::set<PadIndex> extend_notes(std::vector<SceneClips>& scenes, const std::map<PadIndex, PadSettings>& settings,
                                const MeasuredSamples& samples, double tempo);

// Does the work of extend_notes given each one-shot pad's playing time in beats (`lengths`
// leaves out pads that do not play once through); returns the pads for one-shot mode.
std::set<PadIndex> extend_notes_with(std::vector<SceneClips>& scenes, const std::map<PadIndex, PadSettings>& pads,
                                     const std::map<PadIndex, double>& lengths);

}  // namespace tessel
