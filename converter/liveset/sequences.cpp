// Sequence decoding: each sequence's note events in beats on the pads they aim at, merged per
// variation and pad into clips repeated to a common length, within the plan's limits.
#include "liveset/sequences.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <compare>
#include <deque>
#include <map>
#include <numeric>
#include <utility>

#include "document/xml_tree.h"

namespace tessel {
namespace {

constexpr double kTicksPerStep = 960;  // also per beat when seqstepmode is "0"

using GridPosition = std::pair<std::int64_t, std::int64_t>;  // row, column

struct PadNotes {
  PadIndex pad = 0;
  std::vector<Note> notes;
};

// One sequence decoded: the notes of each pad it plays and its clip length.
struct DecodedSequence {
  const SequenceSettings* source = nullptr;
  std::vector<PadNotes> targets;   // in the order of each pad's first note
  double length = 0;               // beats
  std::uint64_t dropped = 0;       // note events aimed at no existing pad
  std::uint64_t other_events = 0;  // events that are not notes
};

// One sequence's share of a pad's clip in a scene.
struct Entry {
  const std::vector<Note>* notes = nullptr;
  double length = 0;  // beats
  const SequenceSettings* source = nullptr;
};

// What the scenes built so far use of the plan's limits.
struct Budget {
  const PlanLimits& limits;
  std::uint64_t notes = 0;
  std::uint64_t clips = 0;
};

std::string describe(const SequenceSettings& sequence) {
  return "sequence at row " + std::to_string(sequence.row) + ", column " + std::to_string(sequence.column) +
         ", sub-layer " + std::to_string(sequence.sublayer);
}

// An unreadable swing (infinite or NaN) plays straight, like the default swing of 50.
double swing_offset(double swing) { return std::isfinite(swing) ? (swing - 50) / 100 * 0.5 : 0; }

// Returns `start` moved by `offset` when it falls on an odd sixteenth of the beat grid.
double apply_swing(double start, double offset) {
  const double sixteenths = start * 4;
  const double nearest = std::round(sixteenths);
  const bool on_grid = std::abs(sixteenths - nearest) < 0.000001;
  return on_grid && std::fmod(nearest, 2) != 0 ? start + offset : start;
}

// A sliced pad plays its first slice from key 36; other pads play unshifted at their root key.
std::int64_t fallback_pitch(const PadSettings& pad) { return pad.cell_mode == CellMode::slice ? 36 : pad.root_key; }

// Returns the pad an event is aimed at: the sequence's own pad, or channel 256 + n for pad n.
std::optional<PadIndex> event_target(const NoteEvent& event, const SequenceSettings& sequence) {
  if (!event.channel) return sequence.pad;
  // Wrapping keeps extreme channel numbers defined; they address no pad of a real preset.
  return static_cast<PadIndex>(static_cast<std::uint64_t>(*event.channel) - 256u);
}

DecodedSequence decode_sequence(const SequenceSettings& sequence, const std::map<PadIndex, PadSettings>& pads,
                                double offset) {
  DecodedSequence decoded;
  decoded.source = &sequence;
  const double step = sequence.step_beats;
  decoded.length = step * static_cast<double>(sequence.step_count);
  const double tick = (sequence.ticks_per_beat ? 1.0 : step) / kTicksPerStep;
  std::map<PadIndex, std::size_t> target_slot;
  for (const NoteEvent& event : sequence.events) {
    if (!event.is_note) {
      ++decoded.other_events;
      continue;
    }
    const std::optional<PadIndex> target = event_target(event, sequence);
    const auto pad = target ? pads.find(*target) : pads.end();
    if (pad == pads.end()) {
      ++decoded.dropped;
      continue;
    }
    const Note note{
        .start = apply_swing(tick * static_cast<double>(event.start_ticks), offset),
        .duration = tick * static_cast<double>(std::max<std::int64_t>(1, event.length_ticks)),
        .velocity = event.velocity,
        .pitch = event.pitch > 0 ? event.pitch : fallback_pitch(pad->second),
    };
    const auto [slot, added] = target_slot.try_emplace(pad->first, decoded.targets.size());
    if (added) decoded.targets.push_back({pad->first, {}});
    decoded.targets[slot->second].notes.push_back(note);
  }
  return decoded;
}

// What the decoded sequences play nothing of, for the notes.
struct SkippedParts {
  std::uint64_t sequences = 0;  // with notes, none of them on an existing pad
  std::uint64_t events = 0;     // events that are not notes

  void add(const DecodedSequence& decoded) {
    if (decoded.targets.empty() && decoded.dropped != 0) ++sequences;
    events += decoded.other_events;
  }

  void note(ConversionNotes& notes) const {
    if (sequences != 0)
      notes.push_back({std::nullopt, counted(sequences, "sequence") + " for a pad that does not exist skipped"});
    if (events != 0) notes.push_back({std::nullopt, counted(events, "sequence event") + " other than notes skipped"});
  }
};

std::string too_long(const Entry& entry, PadIndex pad, double beats, const PlanLimits& limits) {
  return describe(*entry.source) + ": clip for pad " + pad_label(pad) + " would last " + format_real(beats) +
         " beats, more than " + format_real(static_cast<double>(limits.max_clip_64ths) / kSixtyFourthsPerBeat) +
         " beats";
}

// Returns each entry's length in 64ths of a beat, or an error when one exceeds the limit.
Result<std::vector<std::int64_t>> entry_lengths(PadIndex pad, const std::vector<Entry>& entries,
                                                const PlanLimits& limits) {
  std::vector<std::int64_t> lengths;
  for (const Entry& entry : entries) {
    const double sixty_fourths = std::round(entry.length * kSixtyFourthsPerBeat);
    if (!(sixty_fourths <= static_cast<double>(limits.max_clip_64ths))) {
      return fail(too_long(entry, pad, entry.length, limits));
    }
    // A step is at least 4 64ths long; the floor of one keeps the arithmetic below defined.
    lengths.push_back(std::max<std::int64_t>(1, static_cast<std::int64_t>(sixty_fourths)));
  }
  return lengths;
}

// Returns the least common multiple of a beat and every entry's length, in 64ths of a beat.
Result<std::int64_t> common_length(PadIndex pad, const std::vector<Entry>& entries,
                                   const std::vector<std::int64_t>& lengths, const PlanLimits& limits) {
  std::int64_t common = kSixtyFourthsPerBeat;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const std::int64_t factor = common / std::gcd(common, lengths[k]);
    if (factor > limits.max_clip_64ths / lengths[k]) {
      const double beats = static_cast<double>(factor) * static_cast<double>(lengths[k]) / kSixtyFourthsPerBeat;
      return fail(too_long(entries[k], pad, beats, limits));
    }
    common = factor * lengths[k];
  }
  return common;
}

// Charges one clip of `entries`, each repeated as often as `repeats` says, to the budget.
Result<std::uint64_t> charge_clip(const std::vector<Entry>& entries, const std::vector<std::int64_t>& repeats,
                                  Budget& budget) {
  if (budget.clips >= budget.limits.max_clips) {
    return fail(describe(*entries.front().source) + ": the scenes would hold more than " +
                std::to_string(budget.limits.max_clips) + " clips");
  }
  std::uint64_t room = budget.limits.max_notes - budget.notes;
  std::uint64_t count = 0;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const std::uint64_t size = entries[k].notes->size();
    const auto times = static_cast<std::uint64_t>(repeats[k]);
    if (size != 0 && times > room / size) {
      return fail(describe(*entries[k].source) + ": the scenes would hold more than " +
                  std::to_string(budget.limits.max_notes) + " notes");
    }
    room -= size * times;
    count += size * times;
  }
  budget.notes += count;
  ++budget.clips;
  return count;
}

// Returns one clip holding every entry repeated up to the entries' common length.
Result<NoteClip> merge_entries(PadIndex pad, const std::vector<Entry>& entries, Budget& budget) {
  const auto lengths = entry_lengths(pad, entries, budget.limits);
  if (!lengths) return fail(lengths.error());
  const auto common = common_length(pad, entries, *lengths, budget.limits);
  if (!common) return fail(common.error());
  std::vector<std::int64_t> repeats;
  for (std::int64_t length : *lengths) repeats.push_back(*common / length);
  const auto count = charge_clip(entries, repeats, budget);
  if (!count) return fail(count.error());

  NoteClip clip;
  clip.length = static_cast<double>(*common) / kSixtyFourthsPerBeat;
  const SequenceSettings& first = *entries.front().source;
  const bool one_pattern = std::ranges::all_of(entries, [&](const Entry& e) {
    return e.source->step_beats == first.step_beats && e.source->step_count == first.step_count;
  });
  clip.pattern_steps = one_pattern ? first.step_count : 0;
  clip.notes.reserve(*count);
  for (std::size_t k = 0; k < entries.size(); ++k) {
    for (std::int64_t r = 0; r < repeats[k]; ++r) {
      const double shift = entries[k].length * static_cast<double>(r);
      for (Note note : *entries[k].notes) {
        note.start += shift;
        clip.notes.push_back(note);
      }
    }
  }
  return clip;
}

std::string scene_name(std::int64_t sublayer) {
  if (sublayer == 0) return "Main";
  // Sub-layer n is variation n + 1; computed unsigned so the largest sub-layer cannot overflow.
  return "Variation " +
         (sublayer >= -1 ? std::to_string(static_cast<std::uint64_t>(sublayer) + 1) : std::to_string(sublayer + 1));
}

using Placed = std::pair<GridPosition, const DecodedSequence*>;

// Returns the sequences a variation plays, ascending by grid position: its own sequence where a
// position has one, the main sequence elsewhere. Both inputs are ascending by position.
std::vector<const DecodedSequence*> taken_sequences(const std::vector<Placed>& own, const std::vector<Placed>& mains) {
  std::vector<const DecodedSequence*> taken;
  auto main = mains.begin();
  for (const auto& [position, decoded] : own) {
    for (; main != mains.end() && main->first < position; ++main) taken.push_back(main->second);
    if (main != mains.end() && main->first == position) ++main;
    taken.push_back(decoded);
  }
  for (; main != mains.end(); ++main) taken.push_back(main->second);
  return taken;
}

// Returns the record of one variation, or nothing when it plays no note.
Result<std::optional<SceneClips>> build_scene(std::int64_t sublayer, const std::vector<const DecodedSequence*>& taken,
                                              Budget& budget) {
  std::map<PadIndex, std::vector<Entry>> entries;
  for (const DecodedSequence* decoded : taken) {
    for (const PadNotes& target : decoded->targets) {
      entries[target.pad].push_back({&target.notes, decoded->length, decoded->source});
    }
  }
  if (entries.empty()) return std::nullopt;
  SceneClips scene;
  scene.name = scene_name(sublayer);
  for (const auto& [pad, pad_entries] : entries) {
    auto clip = merge_entries(pad, pad_entries, budget);
    if (!clip) return fail(clip.error());
    scene.clips.emplace(pad, std::move(*clip));
  }
  return scene;
}

}  // namespace

Result<DecodedScenes> decode_sequences(const std::map<PadIndex, PadSettings>& pads,
                                       const std::vector<SequenceSettings>& sequences, double swing,
                                       const PlanLimits& limits) {
  // Later sequences at the same position and sub-layer replace earlier ones.
  std::map<GridPosition, std::map<std::int64_t, const SequenceSettings*>> index;
  for (const SequenceSettings& sequence : sequences) {
    index[{sequence.row, sequence.column}][sequence.sublayer] = &sequence;
  }

  // Each filed sequence is decoded once, however many scenes play it. Main sequences without
  // notes are left out of `mains`: they add nothing to the scenes that fall back on them.
  DecodedScenes result;
  SkippedParts skipped;
  const double offset = swing_offset(swing);
  std::deque<DecodedSequence> decoded;
  std::map<std::int64_t, std::vector<Placed>> by_sublayer;
  std::vector<Placed> mains;
  for (const auto& [position, sublayers] : index) {
    for (const auto& [sublayer, sequence] : sublayers) {
      const DecodedSequence& one = decoded.emplace_back(decode_sequence(*sequence, pads, offset));
      by_sublayer[sublayer].emplace_back(position, &one);
      skipped.add(one);
      if (sublayer != 0) continue;
      result.dropped_notes += one.dropped;
      if (!one.targets.empty()) mains.emplace_back(position, &one);
    }
  }

  skipped.note(result.notes);
  Budget budget{limits};
  for (const auto& [sublayer, own] : by_sublayer) {
    auto scene = build_scene(sublayer, taken_sequences(own, mains), budget);
    if (!scene) return fail(scene.error());
    if (*scene) result.scenes.push_back(std::move(**scene));
  }
  return result;
}

}  // namespace tessel
