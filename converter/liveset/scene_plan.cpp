// Planning the set's scenes: decoding the sequences, lengthening one-shot notes, the clip-mode
// pads' own scene, and the bound on clip slots.
#include "liveset/scene_plan.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "clips/notes.h"
#include "liveset/one_shot.h"

namespace tessel {
namespace {

// Every track has a main and a freeze slot per scene; this bounds the slots of all tracks of one
// list (16 pads with 1024 scenes), which keeps the largest set within a few tens of megabytes.
constexpr std::size_t kMaxSlotsPerList = 16384;

// Clip-mode pads that no sequence plays still get their clip, in one extra scene at the end.
void add_clip_pad_scene(std::vector<SceneClips>& scenes, const std::map<PadIndex, PadSettings>& pads) {
  SceneClips extra{.name = "", .clips = {}, .no_stop = true};
  for (const auto& [index, pad] : pads) {
    if (pad.cell_mode != CellMode::clip) continue;
    const bool played = std::ranges::any_of(scenes, [&](const SceneClips& s) { return s.clips.contains(index); });
    if (!played) extra.clips.emplace(index, NoteClip{});
  }
  if (!extra.clips.empty()) scenes.push_back(std::move(extra));
}

}  // namespace

Result<ScenePlan> plan_scenes(const PresetSettings& settings, const MeasuredSamples& samples) {
  auto decoded = decode_sequences(settings.pads, settings.sequences, settings.song.swing);
  if (!decoded) return fail(decoded.error());
  ScenePlan plan{.scenes = std::move(decoded->scenes),
                 .one_shot_pads = {},
                 .slot_count = 1,
                 .dropped_notes = decoded->dropped_notes,
                 .notes = std::move(decoded->notes)};
  plan.one_shot_pads = extend_notes(plan.scenes, settings.pads, samples, settings.song.tempo);
  add_clip_pad_scene(plan.scenes, settings.pads);
  plan.slot_count = std::max<std::size_t>(1, plan.scenes.size());
  if (settings.pads.size() * plan.slot_count > kMaxSlotsPerList) {
    return fail("preset.xml has " + std::to_string(settings.pads.size()) + " pads and " +
                std::to_string(plan.slot_count) + " scenes; a set takes at most " + std::to_string(kMaxSlotsPerList) +
                " clip slots per list");
  }
  return plan;
}

}  // namespace tessel
