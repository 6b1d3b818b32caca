// Choosing the kit's pads, their notes, and the rack track's clips: each scene's clip holds every
// kit pad's notes at its rack note, repeated to the common length of their clips, each copy ending
// where its pad's clip loops. The pads whose patterns would make a scene's clip too long, or
// whose notes would pass the kit's note limit, keep their own tracks.
#include "liveset/kit_plan.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <set>
#include <string>
#include <variant>

#include "devices/drum_rack.h"
#include "document/value.h"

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

// One kit pad's clip in a scene.
struct Played {
  const KitPad* pad;
  const NoteClip* clip;
  std::int64_t length;  // 64ths of a beat
};

// Returns the kit pads the scene plays, in pad order, with their clips.
std::vector<Played> played_in(const SceneClips& scene, const std::vector<KitPad>& pads) {
  std::vector<Played> played;
  for (const KitPad& pad : pads) {
    const auto clip = scene.clips.find(pad.index);
    if (clip == scene.clips.end()) continue;
    // Every pad's clip is a whole number of 64ths, within the limit.
    const auto length = std::max<std::int64_t>(1, std::llround(clip->second.length * kSixtyFourthsPerBeat));
    played.push_back({&pad, &clip->second, length});
  }
  return played;
}

// Returns the common length of the clips and a beat, in 64ths of a beat, or nothing when it
// would pass `limit`.
std::optional<std::int64_t> common_length(const std::vector<Played>& played, std::int64_t limit) {
  std::int64_t common = kSixtyFourthsPerBeat;
  for (const Played& p : played) {
    const std::int64_t factor = common / std::gcd(common, p.length);
    if (factor > limit / p.length) return std::nullopt;
    common = factor * p.length;
  }
  return common;
}

// Returns the notes `p` puts into a kit clip of `common` 64ths of a beat.
std::uint64_t notes_in(const Played& p, std::int64_t common) {
  return p.clip->notes.size() * static_cast<std::uint64_t>(common / p.length);
}

// The pads that leave a scene's kit clip, each list in pad order, and the notes of those left.
struct MovedOut {
  std::vector<Played> too_long;  // their patterns make the clip too long
  std::vector<Played> too_many;  // with them the kit's clips would hold too many notes
  std::uint64_t kept_notes = 0;
};

// Returns the pads that keep their own tracks because of the scene: the longest patterns first,
// until the others' clip fits within the length limit, then the pads giving the most notes
// first, until the others' notes fit within `note_budget`.
MovedOut moved_out(std::vector<Played> played, std::int64_t length_limit, std::uint64_t note_budget) {
  MovedOut out;
  std::ranges::stable_sort(played, std::greater{}, &Played::length);
  while (!common_length(played, length_limit)) {
    out.too_long.push_back(played.front());
    played.erase(played.begin());
  }
  for (;;) {
    const std::int64_t common = *common_length(played, length_limit);
    const auto notes_of = [&](const Played& p) { return notes_in(p, common); };
    out.kept_notes = 0;
    for (const Played& p : played) out.kept_notes += notes_of(p);
    if (out.kept_notes <= note_budget) break;
    const auto most = std::ranges::max_element(played, {}, notes_of);
    out.too_many.push_back(*most);
    played.erase(most);
  }
  const auto by_pad = [](const Played& p) { return p.pad->index; };
  std::ranges::sort(out.too_long, {}, by_pad);
  std::ranges::sort(out.too_many, {}, by_pad);
  return out;
}

// Returns the patterns' lengths as the note gives them: "61 × 59 steps", or the clips' lengths in
// beats when a pad's clip merges different patterns.
std::string lengths_text(const std::vector<Played>& moved) {
  const bool in_steps = std::ranges::all_of(moved, [](const Played& p) { return p.clip->pattern_steps > 0; });
  std::string text;
  for (const Played& p : moved) {
    text += text.empty() ? "" : " × ";
    text += in_steps ? std::to_string(p.clip->pattern_steps) : format_real(p.clip->length);
  }
  return text + (in_steps ? " steps" : " beats");
}

std::string labels_of(const std::vector<Played>& moved) {
  std::string labels;
  for (const Played& p : moved) labels += (labels.empty() ? "" : ", ") + pad_label(p.pad->index);
  return labels;
}

// Returns the note on the pads whose patterns make the scene's clip too long.
ConversionNote too_long_note(const std::vector<Played>& moved, const std::string& scene) {
  if (moved.size() == 1) {
    return {moved.front().pad->index,
            "its pattern of " + lengths_text(moved) + " makes scene " + scene + " too long; it keeps its own track"};
  }
  return {std::nullopt, labels_of(moved) + ": their patterns make scene " + scene + " " + lengths_text(moved) +
                            " long; they keep their own tracks"};
}

// Returns the note on the pads whose notes would pass the kit's note limit in the scene.
ConversionNote too_many_note(const std::vector<Played>& moved, const std::string& scene, std::uint64_t max_notes) {
  const std::string limit =
      "the kit's clips would hold more than " + std::to_string(max_notes) + " notes by scene " + scene;
  if (moved.size() == 1) return {moved.front().pad->index, "with it, " + limit + "; it keeps its own track"};
  return {std::nullopt, labels_of(moved) + ": with them, " + limit + "; they keep their own tracks"};
}

// A grid of a billionth of a beat, finer than any clip's own values: a sum or difference of them
// put on it reads as the decimals it stands for, without binary noise.
constexpr double kFineSteps = 1e9;

// Returns `beats` on the fine grid.
double on_fine_grid(double beats) { return std::round(beats * kFineSteps) / kFineSteps; }

// Returns the length from `start` to `end` on the fine grid, rounded down where rounding to the
// nearest would carry the note past `end`.
double fine_length_until(double start, double end) {
  const double length = on_fine_grid(end - start);
  return start + length <= end ? length : std::floor((end - start) * kFineSteps) / kFineSteps;
}

// Returns the copy of `note` that plays in repetition `r` of its pad's `clip`: moved by `r` clip
// lengths and ending no later than that repetition's loop end. A value the clip holds itself is
// kept as it is.
Note repeated(Note note, const NoteClip& clip, std::uint64_t r) {
  const bool held_past_loop = !(note.duration < clip.length - note.start);
  if (r > 0) note.start = on_fine_grid(note.start + clip.length * static_cast<double>(r));
  if (held_past_loop) note.duration = fine_length_until(note.start, clip.length * static_cast<double>(r + 1));
  return note;
}

// Returns the scene's kit clip of `played` at their `common` length, nothing when no kit pad plays
// in it, or the reason it holds too many notes. Each pad's notes repeat at its clip's length, and
// each copy ends where the pad's own clip loops, as the pad's track plays it.
std::variant<std::optional<NoteClip>, std::string> kit_clip(const std::vector<Played>& played, std::int64_t common,
                                                            const PlanLimits& limits, std::uint64_t& notes) {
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
      for (const Note& note : clip->notes) {
        // A note from the loop's end on never sounds on the pad's track.
        if (!(note.start < clip->length)) continue;
        Note copy = repeated(note, *clip, r);
        copy.pitch = pad->note;
        merged.notes.push_back(copy);
      }
    }
  }
  return std::optional<NoteClip>(std::move(merged));
}

KitPlan no_rack(const std::string& reason) {
  KitPlan plan;
  plan.notes.push_back({std::nullopt, "no Drum Rack: " + reason});
  return plan;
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
  if (plan.pads.size() < 2)
    return no_rack((plan.pads.empty() ? "no pad" : "only one pad") + std::string(" plays as one note"));

  // The pads that would make a scene's clip too long, or the kit's clips hold too many notes,
  // keep their own tracks.
  std::set<PadIndex> moved;
  ConversionNotes moved_notes;
  std::uint64_t kit_notes = 0;
  for (const SceneClips& scene : scenes) {
    const MovedOut out = moved_out(played_in(scene, plan.pads), limits.max_clip_64ths,
                                   limits.max_notes - std::min(kit_notes, limits.max_notes));
    kit_notes += out.kept_notes;
    if (out.too_long.empty() && out.too_many.empty()) continue;
    if (!out.too_long.empty()) moved_notes.push_back(too_long_note(out.too_long, scene.name));
    if (!out.too_many.empty()) moved_notes.push_back(too_many_note(out.too_many, scene.name, limits.max_notes));
    for (const auto* list : {&out.too_long, &out.too_many})
      for (const Played& p : *list) moved.insert(p.pad->index);
    std::erase_if(plan.pads, [&](const KitPad& pad) { return moved.contains(pad.index); });
    if (plan.pads.size() >= 2) continue;
    return no_rack(out.too_many.empty()
                       ? "its clip in scene " + scene.name + " would be too long"
                       : "its clips would hold more than " + std::to_string(limits.max_notes) + " notes");
  }

  std::uint64_t notes = 0;
  for (const SceneClips& scene : scenes) {
    const std::vector<Played> played = played_in(scene, plan.pads);
    auto clip = kit_clip(played, *common_length(played, limits.max_clip_64ths), limits, notes);
    if (auto* reason = std::get_if<std::string>(&clip)) return no_rack(*reason);
    plan.clips.push_back(std::move(std::get<std::optional<NoteClip>>(clip)));
  }
  std::erase_if(placed, [&](const ConversionNote& note) { return moved.contains(*note.pad); });
  plan.notes = std::move(placed);
  plan.notes.insert(plan.notes.end(), moved_notes.begin(), moved_notes.end());
  return plan;
}

}  // namespace tessel
