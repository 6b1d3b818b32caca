// Assembling a preset's Live set from its typed settings, step by step: the scene plan, the kit,
// the pads' tracks, the Delay return, the scenes and the tempo, on fresh copies of the templates.
// Each step takes the parts it reads and returns what it adds.
#include "liveset/build_live_set.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "devices/delay.h"
#include "document/template_paths.h"
#include "liveset/kit_plan.h"
#include "liveset/pad_tracks.h"
#include "liveset/scene_plan.h"
#include "preset/limits.h"
#include "preset/settings.h"

namespace tessel {
namespace {

void configure_returns(const std::vector<Element>& delays, const DelaySettings& delay_settings, double tempo) {
  if (!delay_settings.present) return;
  for (const Element delay : delays) apply_delay(delay, delay_settings, tempo);
}

void rebuild_scenes(Element live_set, const Fragment& pattern, const ScenePlan& plan) {
  const Element scenes = element_at(live_set, paths::live_set::scenes);
  clear_children(scenes);
  for (std::size_t s = 0; s < plan.slot_count; ++s) {
    Element scene = append_copy(scenes, pattern.root());
    set_attribute(scene, "Id", s);
    set_value(scene, paths::scene::name, s < plan.scenes.size() ? plan.scenes[s].name : "");
  }
}

// Sets the master tempo and the events of the envelope that automates it.
void write_tempo(const SetTemplates& t, double tempo) {
  set_value(t.master_track, paths::master_track::tempo, tempo);
  for (Element envelope : element_at(t.master_track, paths::master_track::envelopes).children("AutomationEnvelope")) {
    if (child_value(envelope, "EnvelopeTarget/PointeeId") == t.tempo_target_id) {
      set_float_events(envelope, format_real(tempo));
    }
  }
}

// Returns the account of the finished set: its scenes, silent tracks and pads, and the notes of
// the scene plan, the settings, the kit and the tracks, those about the whole preset first, then
// pad by pad, each in the order it was made.
LiveSetBuild account_of(const ScenePlan& plan, const ConversionNotes& setting_notes, const ConversionNotes& kit,
                        TrackFindings tracks) {
  LiveSetBuild build;
  build.silent_tracks = std::move(tracks.silent_tracks);
  build.pads = std::move(tracks.pads);
  std::ranges::sort(build.pads, {}, &PadReport::pad);
  build.scene_count = plan.scenes.size();
  build.dropped_notes = plan.dropped_notes;
  build.notes = plan.notes;
  const auto add = [&](const ConversionNotes& more) {
    build.notes.insert(build.notes.end(), more.begin(), more.end());
  };
  add(setting_notes);
  add(kit);
  add(tracks.notes);
  std::ranges::stable_sort(build.notes, {}, [](const ConversionNote& note) {
    return std::pair(note.pad.has_value(), note.pad.value_or(0));
  });
  return build;
}

}  // namespace

Result<LiveSetBuild> build_live_set(const EmbeddedTemplates& sources, const Preset& preset,
                                    const std::filesystem::path& project_folder, const MeasuredSamples& samples,
                                    const BuildOptions& options) {
  if (Result<void> within = check_preset_limits(preset); !within) return fail(std::move(within.error()));
  auto templates = load_templates(sources);
  if (!templates) return fail(templates.error());
  SetTemplates& t = *templates;
  const PresetSettings settings = read_settings(preset);
  const SongSettings& song = settings.song;

  const Result<ScenePlan> plan = plan_scenes(settings, samples);
  if (!plan) return fail(plan.error());
  const KitPlan kit = options.kit_name ? plan_kit(settings.pads, plan->scenes) : KitPlan{};
  const ConversionNotes notes_on_kit = kit_notes(kit, settings.pads, samples);
  if (!kit.pads.empty()) {
    if (auto loaded = load_drum_rack(t, sources.drum_rack); !loaded) return fail(loaded.error());
  }
  std::int64_t next_pointee_id = t.first_id;
  auto tracks = add_pad_tracks(t.live_set, t, settings.pads, PadSamples{samples, project_folder}, song, *plan, kit,
                               options.kit_name.value_or(""), next_pointee_id);
  if (!tracks) return fail(tracks.error());
  configure_returns(t.delays, song.delay, song.tempo);
  rebuild_scenes(t.live_set, t.scene, *plan);
  write_tempo(t, song.tempo);
  set_value(t.live_set, paths::live_set::next_pointee_id, next_pointee_id);

  LiveSetBuild build = account_of(*plan, settings.notes, notes_on_kit, std::move(*tracks));
  build.document = std::move(t.document);
  return build;
}

Result<LiveSetBuild> build_live_set(const Preset& preset, const std::filesystem::path& project_folder,
                                    const MeasuredSamples& samples, const BuildOptions& options) {
  return build_live_set(embedded_templates(), preset, project_folder, samples, options);
}

}  // namespace tessel
