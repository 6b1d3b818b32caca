// One-shot pads: how long one trigger of a pad sounds, and whether the pad plays in one-shot
// mode or has its notes lengthened to that time.
#include "liveset/one_shot.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <optional>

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
  if (pad.multisample()) return len;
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

// Returns the measured length in frames and the rate of a copied sample, or nothing.
std::optional<std::pair<std::uint64_t, std::uint32_t>> measured(const MeasuredSamples& samples,
                                                                const std::string& name) {
  const auto sample = samples.find(name);
  if (sample == samples.end() || !sample->second.measure) return std::nullopt;
  const SampleInfo& info = sample->second.measure->info;
  if (!info.frame_count) return std::nullopt;
  return std::pair{*info.frame_count, info.sample_rate};
}

// Returns the seconds the pad's samples play: the longest asset in full, or the pad's own
// sample from samstart for samlen frames.
double played_seconds(const PadSettings& settings, const MeasuredSamples& samples) {
  double seconds = 0;
  if (settings.multisample()) {
    for (const ZoneSettings& zone : settings.zones) {
      if (const auto m = measured(samples, zone.sample)) seconds = std::max(seconds, double(m->first) / m->second);
    }
    return seconds;
  }
  const auto m = measured(samples, settings.sample);
  if (!m) return seconds;
  const auto frames = std::int64_t(m->first);  // at most 2^32: fits
  const std::int64_t start = std::clamp<std::int64_t>(settings.sample_start, 0, frames);
  const std::int64_t rest = frames - start;
  const std::int64_t length = settings.sample_length;
  const std::int64_t played = length >= 1 ? std::min(rest, length) : rest;
  return std::max(seconds, double(played) / m->second);
}

}  // namespace

std::optional<double> one_shot_length(const PadSettings& settings, const MeasuredSamples& samples, double tempo) {
  if (settings.trigger_type != 0 || settings.cell_mode != CellMode::sample || settings.loop_mode != LoopMode::off) {
    return std::nullopt;
  }
  const double seconds = played_seconds(settings, samples);
  if (!(seconds > 0)) return std::nullopt;
  const double octaves = double(settings.pitch) / 1000 / 12;
  const double beats = usable_tempo(tempo) * (seconds / std::exp2(octaves)) / 60;
  // An absurd pitch overflows the ratio to 0 or infinity: such a pad has no usable length.
  if (!std::isfinite(beats) || !(beats > 0)) return std::nullopt;
  return beats;
}

std::set<PadIndex> extend_notes_with(std::vector<SceneClips>& scenes, const std::map<PadIndex, PadSettings>& pads,
                                     const std::map<PadIndex, double>& lengths) {
  std::set<PadIndex> one_shot_pads;
  for (const auto& [index, len] : lengths) {
    const auto pad = pads.find(index);
    if (pad == pads.end()) continue;
    const bool plays_through =
        !pad->second.multisample() && !overlaps_anywhere(scenes, index, len) && pad->second.sustain >= 1;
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

std::set<PadIndex> extend_notes(std::vector<SceneClips>& scenes, const std::map<PadIndex, PadSettings>& settings,
                                const MeasuredSamples& samples, double tempo) {
  std::map<PadIndex, double> lengths;
  for (const auto& [index, pad] : settings) {
    if (const auto len = one_shot_length(pad, samples, tempo)) lengths.emplace(index, *len);
  }
  return extend_notes_with(scenes, settings, lengths);
}

}  // namespace tessel
