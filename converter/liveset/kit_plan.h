// The kit: which pads play in one Drum Rack (those that play as one note), the notes they answer
// to and play at, and the rack track's clip of each scene, with a note for every pad saying
// where it went and why.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "clips/notes.h"
#include "liveset/sequences.h"
#include "preset/settings.h"

namespace tessel {

struct KitPad {
  PadIndex index = 0;
  std::int64_t note = 0;          // the rack note it answers to
  std::int64_t sending_note = 0;  // the note its instrument plays at
};

struct KitPlan {
  std::vector<KitPad> pads;                    // ascending pad index; empty: no rack
  std::vector<std::optional<NoteClip>> clips;  // per scene; nothing where no kit pad plays
  ConversionNotes notes;
};

// Returns the kit of `pads` played by `scenes`: every pad that plays as one note (a sample pad
// that is not multisampled, sliced or in clip mode, sequenced at one pitch or not at all) goes into
// the rack, except the pads whose patterns would make a scene's kit clip longer than `limits`
// allow (the longest patterns, until the others fit), or the kit's clips hold more notes than
// `limits` allow (the pads giving the most notes, until the others fit), which keep their own
// tracks. With fewer than two pads left there is no rack and every pad keeps its track.
KitPlan plan_kit(const std::map<PadIndex, PadSettings>& pads, const std::vector<SceneClips>& scenes,
                 const PlanLimits& limits = {});

}  // namespace tessel
