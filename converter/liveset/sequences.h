// Turns the preset's note sequences into the scene plan: one record per sub-layer that plays
// notes, holding each pad's notes in beats, with swing applied and lengths merged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "clips/notes.h"
#include "common/result.h"
#include "preset/settings.h"

namespace tessel {

struct SceneClips {
  std::string name;                    // "Main", "Variation 2", …
  std::map<PadIndex, NoteClip> clips;  // ascending pad index
  bool no_stop = false;
};

struct DecodedScenes {
  std::vector<SceneClips> scenes;  // ascending sub-layer
  std::uint64_t dropped_notes = 0;
  ConversionNotes notes;  // sequences and events that play nothing
};

// Clip lengths are whole numbers of 64ths of a beat when they are combined.
inline constexpr std::int64_t kSixtyFourthsPerBeat = 64;

// Bounds on the scene plan, so hostile step counts cannot ask for unbounded clips or notes.
struct PlanLimits {
  std::int64_t max_clip_64ths = std::int64_t{1} << 20;  // 16384 beats
  std::uint64_t max_notes = 100'000;                    // all clips of all scenes together
  std::uint64_t max_clips = 1024;                       // all scenes together
};

// Returns the scene plan of `sequences`, or an error naming the sequence that would take the plan
// past `limits` (clip length, notes or clips).
Result<DecodedScenes> decode_sequences(const std::map<PadIndex, PadSettings>& pads,
                                       const std::vector<SequenceSettings>& sequences, double swing,
                                       const PlanLimits& limits = {});

}  // namespace tessel
