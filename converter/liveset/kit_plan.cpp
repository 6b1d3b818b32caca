// Choosing the kit's pads, their notes, and the rack track's clips: each scene's clip holds every
// kit pad's notes at its rack note, repeated to the common length of their clips.
#include "liveset/kit_plan.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <string>
#include <variant>

#include "devices/drum_rack.h"

namespace tessel {
namespace {

constexpr std::int64_t kHighestMidiNote = 127;
constexpr PadIndex kGridPads = 16;

// Returns why the pad keeps its own track whatever its notes, or nothing when its instrument is
// a plain Simpler.
std::optional<std::string> own_track_kind(PadIndex index, const PadSettings& pad) {
  if (index < 0 || index >= kGridPads) return "a pad outside the 4 × 4 grid";
  if (pad.cell_mode == CellMode::clip) return "an audio-clip pad";
  if (pad.multisample()) return "a multisample pad";
  if (pad.cell_mode == CellMode::slice && !pad.slices.empty()) return "a slicing pad";
  return std::nullopt;
}

// Returns the pitches the scenes play the pad at, ascending.
std::set<std::int64_t> played_pitches(PadIndex index, const std::vector<SceneClips>& scenes) {
  std::set<std::int64_t> pitches;
  for (const SceneClips& scene : scenes) {
    const auto clip = scene.clips.find(index);
    if (clip == scene.clips.end()) continue;
    for (const Note& note : clip->second.notes) pitches.insert(note.pitch);
  }
  return pitches;
}

// Returns the kit pad of `index`, or the note saying why it keeps its own track.
std::variant<KitPad, std::string> place_pad(PadIndex index, const PadSettings& pad,
                                            const std::vector<SceneClips>& scenes) {
  if (auto kind = own_track_kind(index, pad)) return "keeps its own track: " + *kind;
  const std::set<std::int64_t> pitches = played_pitches(index, scenes);
  if (pitches.size() > 1) {
    return "keeps its own track: its sequences play it at " + std::to_string(pitches.size()) + " pitches";
  }
  // Unsequenced, the pad plays its sample unshifted, at its root key.
  const std::int64_t pitch = pitches.empty() ? pad.root_key : *pitches.begin();
  if (pitch < 0 || pitch > kHighestMidiNote) {
    return "keeps its own track: it plays at note " + std::to_string(pitch) + ", outside MIDI's notes";
  }
  return KitPad{.index = index, .note = rack_note(index), .sending_note = pitch};
}

// Returns the scene's kit clip, nothing when no kit pad plays in it, or the reason it is too long.
std::variant<std::optional<NoteClip>, std::string> kit_clip(const SceneClips& scene, const std::vector<KitPad>& pads,
                                                            const PlanLimits& limits, std::uint64_t& notes) {
  struct Played {
    const KitPad* pad;
    const NoteClip* clip;
    std::int64_t length;  // 64ths of a beat
  };
  std::vector<Played> played;
  std::int64_t common = kSixtyFourthsPerBeat;
  for (const KitPad& pad : pads) {
    const auto clip = scene.clips.find(pad.index);
    if (clip == scene.clips.end()) continue;
    // Every pad's clip is a whole number of beats, within the limit.
    const auto length = std::max<std::int64_t>(1, std::llround(clip->second.length * kSixtyFourthsPerBeat));
    played.push_back({&pad, &clip->second, length});
    const std::int64_t factor = common / std::gcd(common, length);
    if (factor > limits.max_clip_64ths / length) return "its clip in scene " + scene.name + " would be too long";
    common = factor * length;
  }
  if (played.empty()) return std::nullopt;
  NoteClip merged;
  merged.length = static_cast<double>(common) / kSixtyFourthsPerBeat;
  for (const auto& [pad, clip, length] : played) {
    const auto repeats = static_cast<std::uint64_t>(common / length);
    if (clip->notes.size() * repeats > limits.max_notes - std::min(notes, limits.max_notes)) {
      return "its clips would hold more than " + std::to_string(limits.max_notes) + " notes";
    }
    notes += clip->notes.size() * repeats;
    for (std::uint64_t r = 0; r < repeats; ++r) {
      for (Note note : clip->notes) {
        note.start += clip->length * static_cast<double>(r);
        note.pitch = pad->note;
        merged.notes.push_back(note);
      }
    }
  }
  return std::optional<NoteClip>(std::move(merged));
}

}  // namespace

KitPlan plan_kit(const std::map<PadIndex, PadSettings>& pads, const std::vector<SceneClips>& scenes,
                 const PlanLimits& limits) {
  KitPlan plan;
  ConversionNotes placed;
  for (const auto& [index, pad] : pads) {
    auto place = place_pad(index, pad, scenes);
    if (auto* kit_pad = std::get_if<KitPad>(&place)) {
      placed.push_back({index, "plays in the kit's Drum Rack on note " + std::to_string(kit_pad->note)});
      plan.pads.push_back(*kit_pad);
    } else {
      placed.push_back({index, std::move(std::get<std::string>(place))});
    }
  }
  if (plan.pads.size() < 2) {
    const std::string how_many = plan.pads.empty() ? "no pad" : "only one pad";
    plan.pads.clear();
    plan.notes.push_back({std::nullopt, "no Drum Rack: " + how_many + " plays as one note"});
    return plan;
  }
  std::uint64_t notes = 0;
  for (const SceneClips& scene : scenes) {
    auto clip = kit_clip(scene, plan.pads, limits, notes);
    if (auto* reason = std::get_if<std::string>(&clip)) {
      plan = KitPlan{};
      plan.notes.push_back({std::nullopt, "no Drum Rack: " + *reason});
      return plan;
    }
    plan.clips.push_back(std::move(std::get<std::optional<NoteClip>>(clip)));
  }
  plan.notes = std::move(placed);
  return plan;
}

}  // namespace tessel
