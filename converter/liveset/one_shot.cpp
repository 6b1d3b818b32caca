#include "liveset/one_shot.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <optional>

#include "instruments/instrument.h"

namespace tessel {
namespace {

// True when two notes of different pitch start less than `len` beats apart.
bool has_overlap(const std::vector<Note>& notes, double len) {
  std::vector<const Note*> by_start;
  for (const Note& note : notes) by_start.push_back(&note);
  std::stable_sort(by_start.begin(), by_start.end(),
                   [](const Note* a, const Note* b) { return std::strong_order(a->start, b->start) < 0; });
  // For each note only the latest earlier note of another pitch can be the closest one: that is
  // the previous note when the pitch changes, otherwise the note before the current run.
  std::optional<double> other_start;
  const Note* previous = nullptr;
  for (const Note* note : by_start) {
    if (previous && note->pitch != previous->pitch) other_start = previous->start;
    if (other_start && note->start - *other_start < len) return true;
    previous = note;
  }
  return false;
}

bool overlaps_anywhere(const std::vector<SceneClips>& scenes, PadIndex index, double len) {
  return std::ranges::any_of(scenes, [&](const SceneClips& scene) {
    const auto clip = scene.clips.find(index);
    return clip != scene.clips.end() && has_overlap(clip->second.notes, len);
  });
}

// The longest a note may grow: the playing time, scaled for a transposed sample pad.
double note_cap(const PadSettings& pad, const Note& note, double len) {
  if (pad.multisample) return len;
  return len * std::exp2((static_cast<double>(pad.root_key) - static_cast<double>(note.pitch)) / 12);
}

// Grows each note towards its cap, but not past the next note of its key nor the clip's end.
void lengthen(NoteClip& clip, const PadSettings& pad, double len) {
  const std::vector<std::size_t> order = notes_by_key(clip.notes);
  for (std::size_t i = 0; i < order.size(); ++i) {
    Note& note = clip.notes[order[i]];
    const Note* next = i + 1 < order.size() ? &clip.notes[order[i + 1]] : nullptr;
    const double limit = next && next->pitch == note.pitch ? next->start : clip.length;
    const double cap = note_cap(pad, note, len);
    if (std::isnan(cap)) continue;  // an unusable playing time lengthens nothing
    note.duration = std::max(note.duration, std::min({cap, limit - note.start, clip.length - note.start}));
  }
}

}  // namespace

std::set<PadIndex> extend_notes_with(std::vector<SceneClips>& scenes, const std::map<PadIndex, PadSettings>& pads,
                                     const std::map<PadIndex, double>& lengths) {
  std::set<PadIndex> one_shot_pads;
  for (const auto& [index, len] : lengths) {
    const auto pad = pads.find(index);
    if (pad == pads.end()) continue;
    const bool plays_through =
        !pad->second.multisample && !overlaps_anywhere(scenes, index, len) && pad->second.sustain >= 1000;
    if (plays_through) {
      one_shot_pads.insert(index);
      continue;
    }
    for (SceneClips& scene : scenes) {
      if (const auto clip = scene.clips.find(index); clip != scene.clips.end())
        lengthen(clip->second, pad->second, len);
    }
  }
  return one_shot_pads;
}

std::set<PadIndex> extend_notes(std::vector<SceneClips>& scenes, const std::map<PadIndex, Pad>& pads,
                                const std::map<PadIndex, PadSettings>& settings, const CopiedSamples& copied,
                                double tempo) {
  std::map<PadIndex, double> lengths;
  for (const auto& [index, pad] : pads) {
    if (const auto len = one_shot_length(pad, settings.at(index), copied, tempo)) lengths.emplace(index, *len);
  }
  return extend_notes_with(scenes, settings, lengths);
}

}  // namespace tessel
