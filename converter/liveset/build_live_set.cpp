#include "liveset/build_live_set.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "clips/audio_clip.h"
#include "clips/midi_clip.h"
#include "devices/delay.h"
#include "devices/instrument.h"
#include "files/path_text.h"
#include "document/ids.h"
#include "document/template_paths.h"
#include "liveset/one_shot.h"
#include "liveset/sequences.h"
#include "preset/limits.h"
#include "samples/sample_name.h"

namespace tessel {
namespace {

// Every track has a main and a freeze slot per scene; this bounds the slots of all tracks of one
// list (16 pads with 1024 scenes), which keeps the largest set within a few tens of megabytes.
constexpr std::size_t kMaxSlotsPerList = 16384;

// Everything one build shares between its steps.
struct Build {
  const Preset& preset;
  const std::map<PadIndex, PadSettings>& settings;
  const std::filesystem::path& project_folder;
  const MeasuredSamples& samples;
  const DeviceTemplates& devices;
  const NumberedPattern& audio_clip;
  const NumberedPattern& midi_clip;
  double tempo;
  std::vector<SceneClips> scenes;
  std::set<PadIndex> one_shot_pads;
  std::size_t slot_count = 1;
  std::int64_t next_pointee_id = 0;
  std::vector<std::string> silent_tracks;
};

bool is_clip_pad(const PadSettings& pad) { return pad.cell_mode == CellMode::clip; }

bool is_present(const MeasuredSamples& samples, const std::string& sample) { return samples.contains(sample); }

bool any_sample_present(const Pad& pad, const MeasuredSamples& samples) {
  if (pad.assets.empty()) return is_present(samples, pad.sample);
  return std::ranges::any_of(pad.assets, [&](const Asset& a) { return is_present(samples, a.sample); });
}

std::string track_name(PadIndex index, const Pad& pad, const MeasuredSamples& samples) {
  std::string name = pad_label(index) + " " + sample_name(path_from_utf8(pad.sample));
  if (!any_sample_present(pad, samples)) name += " (missing sample)";
  return name;
}

// Clip-mode pads that no sequence plays still get their clip, in one extra scene at the end.
void add_clip_pad_scene(std::vector<SceneClips>& scenes, const std::map<PadIndex, PadSettings>& pads) {
  SceneClips extra{.name = "", .clips = {}, .no_stop = true};
  for (const auto& [index, pad] : pads) {
    if (!is_clip_pad(pad)) continue;
    const bool played = std::ranges::any_of(scenes, [&](const SceneClips& s) { return s.clips.contains(index); });
    if (!played) extra.clips.emplace(index, NoteClip{});
  }
  if (!extra.clips.empty()) scenes.push_back(std::move(extra));
}

// Returns a send control (0 … 1000) as a send level, no lower than Live's lowest.
double send_level(std::int64_t send) { return std::max(static_cast<double>(send) / 1000.0, kMinGain); }

void set_mixer(Element track, const PadSettings& pad) {
  set_value(track, paths::track::pan, static_cast<double>(pad.pan) / 1000.0);
  for (Element holder : element_at(track, paths::track::sends).children("TrackSendHolder")) {
    // The holder with Id 0 feeds the first return (the reverb), every other one the delay.
    const std::int64_t send = attribute(holder, "Id") == "0" ? pad.reverb_send : pad.delay_send;
    set_value(holder, paths::send_holder::send, send_level(send));
  }
}

// Returns the filled clip for one slot of the main list, or nothing when the slot stays empty.
Result<std::optional<Fragment>> clip_for(Build& b, PadIndex index, const Pad& pad, const SceneClips& record) {
  const auto notes = record.clips.find(index);
  if (notes == record.clips.end()) return std::nullopt;
  const PadSettings& settings = b.settings.at(index);
  const auto sample = b.samples.find(pad.sample);
  if (is_clip_pad(settings) && sample == b.samples.end()) return std::nullopt;
  Result<Fragment> clip =
      is_clip_pad(settings)
          ? build_audio_clip(b.audio_clip.copy(b.next_pointee_id), settings, sample->second, b.project_folder,
                             b.tempo)
          : write_midi_clip(b.midi_clip.copy(b.next_pointee_id), notes->second, record.name);
  if (!clip) return fail(clip.error());
  return std::optional<Fragment>(std::move(*clip));
}

// Refills the slot list whose first slot is at `first_slot`: one empty slot per scene, holding
// the pad's clip where the main list's scene plays it.
Result<void> fill_slot_list(Build& b, Element track, TemplatePath first_slot, bool main_list, PadIndex index,
                            const Pad& pad) {
  const Element pattern_source = element_at(track, first_slot);
  const Element list = pattern_source.parent();
  const Fragment pattern = Fragment::copy_beside(pattern_source);
  clear_children(element_at(pattern.root(), paths::clip_slot::value));
  clear_children(list);

  for (std::size_t s = 0; s < b.slot_count; ++s) {
    Element slot = append_copy(list, pattern.root());
    set_attribute(slot, "Id", s);
    const SceneClips* record = s < b.scenes.size() ? &b.scenes[s] : nullptr;
    std::optional<Fragment> clip;
    if (main_list && record) {
      auto made = clip_for(b, index, pad, *record);
      if (!made) return fail(made.error());
      clip = std::move(*made);
    }
    if (clip) {
      append_fragment(element_at(slot, paths::clip_slot::value), std::move(*clip));
    } else if (record && record->no_stop) {
      set_value(slot, paths::clip_slot::has_stop, Value::flag(false));
    }
  }
  return {};
}

Result<void> add_instrument(Build& b, Element track, PadIndex index, const Pad& pad, const std::string& name) {
  const PadSettings& settings = b.settings.at(index);
  const bool clip_pad = is_clip_pad(settings);
  const bool playable = clip_pad ? is_present(b.samples, pad.sample)
                                 : !pad.assets.empty() || is_present(b.samples, pad.sample);
  if (clip_pad || !playable) {
    if (!playable) b.silent_tracks.push_back(name);
    return {};
  }
  auto device = build_instrument(b.devices, pad, settings, b.samples, b.project_folder,
                                 b.one_shot_pads.contains(index), b.next_pointee_id);
  if (!device) return fail(device.error());
  if (!*device) {
    b.silent_tracks.push_back(name);
    return {};
  }
  append_fragment(element_at(track, paths::track::devices), std::move(**device));
  return {};
}

Result<void> add_track(Build& b, Element tracks, const NumberedPattern& pattern, std::size_t position, PadIndex index,
                       const Pad& pad) {
  Element track = pattern.insert_copy(tracks, position, b.next_pointee_id);
  set_attribute(track, "Id", 100 + static_cast<std::int64_t>(position));
  const std::string name = track_name(index, pad, b.samples);
  set_value(track, paths::track::effective_name, name);
  set_value(track, paths::track::user_name, name);
  set_mixer(track, b.settings.at(index));
  if (auto filled = fill_slot_list(b, track, paths::track::main_slot, true, index, pad); !filled) return filled;
  if (auto filled = fill_slot_list(b, track, paths::track::freeze_slot, false, index, pad); !filled) return filled;
  return add_instrument(b, track, index, pad, name);
}

Result<void> add_tracks(Build& b, Element live_set, const SetTemplates& t) {
  Element tracks = element_at(live_set, paths::live_set::tracks);
  for (Element child = tracks.first_child(); child;) {
    const Element next = child.next_sibling();
    const std::string_view name = child.name();
    if (name == "MidiTrack" || name == "AudioTrack") tracks.remove_child(child);
    child = next;
  }
  std::size_t position = 0;
  for (const auto& [index, pad] : b.preset.pads) {
    const NumberedPattern& pattern = is_clip_pad(b.settings.at(index)) ? t.audio_track : t.midi_track;
    if (auto added = add_track(b, tracks, pattern, position++, index, pad); !added) return added;
  }
  return {};
}

void configure_returns(const std::vector<Element>& delays, const DelaySettings& delay_settings, double tempo) {
  if (!delay_settings.present) return;
  for (const Element delay : delays) apply_delay(delay, delay_settings, tempo);
}

void rebuild_scenes(const Build& b, Element live_set, const Fragment& pattern) {
  const Element scenes = element_at(live_set, paths::live_set::scenes);
  clear_children(scenes);
  for (std::size_t s = 0; s < b.slot_count; ++s) {
    Element scene = append_copy(scenes, pattern.root());
    set_attribute(scene, "Id", s);
    set_value(scene, paths::scene::name, s < b.scenes.size() ? b.scenes[s].name : "");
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

}  // namespace

Result<LiveSetBuild> build_live_set(const EmbeddedTemplates& sources, const Preset& preset,
                                    const std::filesystem::path& project_folder, const MeasuredSamples& samples) {
  if (Result<void> within = check_preset_limits(preset); !within) return fail(std::move(within.error()));
  auto templates = load_templates(sources);
  if (!templates) return fail(templates.error());
  SetTemplates& t = *templates;

  const std::map<PadIndex, PadSettings> settings = read_pad_settings(preset.pads);
  const SongSettings song = read_song_settings(preset.globals);
  Build b{.preset = preset,
          .settings = settings,
          .project_folder = project_folder,
                  .samples = samples,
          .devices = t.devices,
          .audio_clip = t.audio_clip,
          .midi_clip = t.midi_clip,
          .tempo = song.tempo,
          .scenes = {},
          .one_shot_pads = {},
          .slot_count = 1,
          .next_pointee_id = t.first_id,
          .silent_tracks = {}};

  auto decoded = decode_sequences(settings, preset.sequences, song.swing);
  if (!decoded) return fail(decoded.error());
  b.scenes = std::move(decoded->scenes);
  b.one_shot_pads = extend_notes(b.scenes, preset.pads, settings, samples, b.tempo);
  add_clip_pad_scene(b.scenes, settings);
  b.slot_count = std::max<std::size_t>(1, b.scenes.size());
  if (preset.pads.size() * b.slot_count > kMaxSlotsPerList) {
    return fail("preset.xml has " + std::to_string(preset.pads.size()) + " pads and " + std::to_string(b.slot_count) +
                " scenes; a set takes at most " + std::to_string(kMaxSlotsPerList) + " clip slots per list");
  }

  if (auto added = add_tracks(b, t.live_set, t); !added) return fail(added.error());
  configure_returns(t.delays, song.delay, b.tempo);
  rebuild_scenes(b, t.live_set, t.scene);
  write_tempo(t, b.tempo);
  set_value(t.live_set, paths::live_set::next_pointee_id, b.next_pointee_id);

  LiveSetBuild build;
  build.document = std::move(t.document);
  build.silent_tracks = std::move(b.silent_tracks);
  build.scene_count = b.scenes.size();
  build.dropped_notes = decoded->dropped_notes;
  return build;
}

Result<LiveSetBuild> build_live_set(const Preset& preset, const std::filesystem::path& project_folder,
                                    const MeasuredSamples& samples) {
  return build_live_set(embedded_templates(), preset, project_folder, samples);
}

}  // namespace tessel
