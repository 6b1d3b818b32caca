// One-shot pads: either played in one-shot mode or their notes lengthened to the sample's
// playing time, never past the next note of the same key nor the end of the clip.
#pragma once

#include <map>
#include <set>
#include <vector>

#include "common/copied_samples.h"
#include "liveset/sequences.h"
#include "preset/model.h"

namespace tessel {

// Lengthens notes in `scenes` in place; returns the pads to build in one-shot mode.
std::set<PadIndex> extend_notes(std::vector<SceneClips>& scenes, const std::map<PadIndex, Pad>& pads,
                                const std::map<PadIndex, PadSettings>& settings, const CopiedSamples& copied,
                                double tempo);

// Does the work of extend_notes given each one-shot pad's playing time in beats (`lengths`
// leaves out pads that do not play once through); returns the pads for one-shot mode.
std::set<PadIndex> extend_notes_with(std::vector<SceneClips>& scenes, const std::map<PadIndex, PadSettings>& pads,
                                     const std::map<PadIndex, double>& lengths);

}  // namespace tessel
