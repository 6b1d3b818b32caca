// The set's scenes as the sequences make them: the decoded scenes with one-shot notes lengthened
// and a last scene for the clip-mode pads no sequence plays, and what they decide for the tracks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "common/result.h"
#include "liveset/sequences.h"
#include "preset/conversion_notes.h"
#include "preset/settings.h"
#include "samples/measured_samples.h"

namespace tessel {

struct ScenePlan {
  std::vector<SceneClips> scenes;    // ascending sub-layer, then the clip-mode pads' scene
  std::set<PadIndex> one_shot_pads;  // the pads whose instruments play in one-shot mode
  std::size_t slot_count = 1;        // clip slots per list: one per scene, at least one
  std::uint64_t dropped_notes = 0;
  ConversionNotes notes;  // sequences and events that play nothing
};

// Returns the scenes of `settings` with the pads' samples as `samples` measured them, or an error
// when the sequences pass the plan's limits or the pads and scenes would take more clip slots
// than a set holds.
Result<ScenePlan> plan_scenes(const PresetSettings& settings, const MeasuredSamples& samples);

}  // namespace tessel
