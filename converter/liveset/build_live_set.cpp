// Assembling a preset's Live set from its typed settings: a track per pad with its clips and
// instrument, the scenes, the Delay return and the tempo, on fresh copies of the templates.
#include "liveset/build_live_set.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "clips/audio_clip.h"
#include "clips/midi_clip.h"
#include "devices/delay.h"
#include "devices/drum_rack.h"
#include "devices/instrument.h"
#include "document/ids.h"
#include "document/template_paths.h"
#include "files/path_text.h"
#include "liveset/kit_plan.h"
#include "liveset/one_shot.h"
#include "liveset/sample_notes.h"
#include "liveset/sequences.h"
#include "preset/limits.h"
#include "preset/settings.h"
#include "samples/sample_name.h"
#include "samples/sample_place.h"

namespace tessel {
namespace {

// Every track has a main and a freeze slot per scene; this bounds the slots of all tracks of one
// list (16 pads with 1024 scenes), which keeps the largest set within a few tens of megabytes.
constexpr std::size_t kMaxSlotsPerList = 16384;

// Everything one build shares between its steps.
struct Build {
  const std::map<PadIndex, PadSettings>& settings;
  const std::filesystem::path& project_folder;
  const MeasuredSamples& samples;
  const DeviceTemplates& devices;
  const NumberedPattern& audio_clip;
  const NumberedPattern& midi_clip;
  double tempo;
  const DelaySettings& delay;
  std::vector<SceneClips> scenes;
  std::set<PadIndex> one_shot_pads;
  std::size_t slot_count = 1;
  std::int64_t next_pointee_id = 0;
  std::vector<std::string> silent_tracks;
  ConversionNotes notes;
  KitPlan kit;  // no pads: every pad has its own track
  std::vector<PadReport> reports;
};

// Returns the clip for one slot of a track's main list from the scene's record, or nothing when
// the slot stays empty.
using ClipSource = std::function<Result<std::optional<Fragment>>(const SceneClips& record, std::size_t scene)>;

bool is_clip_pad(const PadSettings& pad) { return pad.cell_mode == CellMode::clip; }

bool is_present(const MeasuredSamples& samples, const std::string& sample) { return samples.contains(sample); }

bool any_sample_present(const PadSettings& pad, const MeasuredSamples& samples) {
  if (!pad.multisample()) return is_present(samples, pad.sample);
  return std::ranges::any_of(pad.zones, [&](const ZoneSettings& zone) { return is_present(samples, zone.sample); });
}

// A sample pad whose file name is empty names no sample at all, so none can be missing.
bool names_no_sample(const PadSettings& pad) {
  return !pad.multisample() && sample_name(path_from_utf8(pad.sample)).empty();
}

// Returns the name of the pad's sound: its sample's name, marked when no sample of it is there,
// or "(no sample)" when the pad names none.
std::string sound_name(const PadSettings& pad, const MeasuredSamples& samples) {
  if (names_no_sample(pad)) return "(no sample)";
  std::string name = sample_name(path_from_utf8(pad.sample));
  if (!any_sample_present(pad, samples)) name += " (missing sample)";
  return name;
}

std::string track_name(PadIndex index, const PadSettings& pad, const MeasuredSamples& samples) {
  return pad_label(index) + " " + sound_name(pad, samples);
}

// Returns how the pad's track plays, in the words the app shows.
std::string plays(const PadSettings& pad) {
  if (is_clip_pad(pad)) return "audio clips";
  if (pad.multisample()) return "multisample";
  if (pad.cell_mode == CellMode::slice) return "slices";
  return loops(pad.loop_mode) ? "loop" : "one-shot";
}

// Reports how the pad plays in the set, for the app's view of the kit, and notes what its
// samples measured.
void report_pad(Build& b, PadIndex index, const PadSettings& pad, bool in_rack) {
  b.reports.push_back({.pad = index,
                       .name = sample_name(path_from_utf8(pad.sample)),
                       .plays = plays(pad),
                       .missing = !any_sample_present(pad, b.samples),
                       .in_rack = in_rack});
  note_unmeasured_samples(index, pad, b.samples, b.notes);
  note_positions_outside(index, pad, b.samples, b.notes);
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

void set_mixer(Element track, const PadSettings& pad) {
  set_value(track, paths::track::pan, pad.pan);
  for (Element holder : element_at(track, paths::track::sends).children("TrackSendHolder")) {
    // The holder with Id 0 feeds the first return (the reverb), every other one the delay.
    set_value(holder, paths::send_holder::send, attribute(holder, "Id") == "0" ? pad.reverb_send : pad.delay_send);
  }
}

// Returns the filled clip for one slot of the main list, or nothing when the slot stays empty.
Result<std::optional<Fragment>> clip_for(Build& b, PadIndex index, const PadSettings& settings,
                                         const SceneClips& record) {
  const auto notes = record.clips.find(index);
  if (notes == record.clips.end()) return std::nullopt;
  const auto sample = b.samples.find(settings.sample);
  if (is_clip_pad(settings) && sample == b.samples.end()) return std::nullopt;
  Result<Fragment> clip =
      is_clip_pad(settings)
          ? build_audio_clip(b.audio_clip.copy(b.next_pointee_id), settings, sample->second, b.project_folder, b.tempo)
          : write_midi_clip(b.midi_clip.copy(b.next_pointee_id), notes->second, record.name);
  if (!clip) return fail(clip.error());
  return std::optional<Fragment>(std::move(*clip));
}

// Refills the slot list whose first slot is at `first_slot`: one empty slot per scene, holding
// the clip `clips` gives for the scene where there is one (no clips for the freeze list).
Result<void> fill_slot_list(Build& b, Element track, TemplatePath first_slot, const ClipSource& clips) {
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
    if (clips && record) {
      auto made = clips(*record, s);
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

// Names the track `name` and refills its slot lists: the main list with the clips `clips` gives,
// the freeze list empty.
Result<void> fill_track(Build& b, Element track, const std::string& name, const ClipSource& clips) {
  set_value(track, paths::track::effective_name, name);
  set_value(track, paths::track::user_name, name);
  if (auto filled = fill_slot_list(b, track, paths::track::main_slot, clips); !filled) return filled;
  return fill_slot_list(b, track, paths::track::freeze_slot, nullptr);
}

// Returns the pad's instrument, or nothing for a clip pad or a pad that cannot sound, whose
// `name` then goes to the silent tracks.
Result<std::optional<Fragment>> pad_instrument(Build& b, PadIndex index, const PadSettings& pad,
                                               const std::string& name) {
  const bool clip_pad = is_clip_pad(pad);
  const bool playable =
      clip_pad ? is_present(b.samples, pad.sample) : pad.multisample() || is_present(b.samples, pad.sample);
  if (clip_pad || !playable) {
    if (!playable) b.silent_tracks.push_back(name);
    return std::nullopt;
  }
  const bool one_shot = b.one_shot_pads.contains(index);
  auto device = build_instrument(b.devices, pad, b.samples, b.project_folder, one_shot, b.next_pointee_id);
  if (!device) return fail(device.error());
  if (!*device) {
    b.silent_tracks.push_back(name);
    return std::nullopt;
  }
  note_instrument_limits(index, pad, one_shot, b.notes);
  return device;
}

Result<void> add_instrument(Build& b, Element track, PadIndex index, const PadSettings& pad, const std::string& name) {
  auto device = pad_instrument(b, index, pad, name);
  if (!device) return fail(device.error());
  if (*device) append_fragment(element_at(track, paths::track::devices), std::move(**device));
  return {};
}

Result<void> add_track(Build& b, Element tracks, const NumberedPattern& pattern, std::size_t position, PadIndex index,
                       const PadSettings& pad) {
  Element track = pattern.insert_copy(tracks, position, b.next_pointee_id);
  set_attribute(track, "Id", 100 + static_cast<std::int64_t>(position));
  const std::string name = track_name(index, pad, b.samples);
  report_pad(b, index, pad, false);
  set_mixer(track, pad);
  const ClipSource clips = [&](const SceneClips& record, std::size_t) { return clip_for(b, index, pad, record); };
  if (auto filled = fill_track(b, track, name, clips); !filled) return filled;
  return add_instrument(b, track, index, pad, name);
}

// Returns the Simpler of a kit pad whose sample is missing: it refers to the sample where the
// project would hold its copy, so that Live's File Manager can find the file and the pad sound.
// A name with no place in the project (such as "/") leaves the chain without a device.
Result<std::optional<Fragment>> stand_in_instrument(Build& b, PadIndex index, const PadSettings& pad) {
  const std::vector<std::string> components = sample_place(pad.sample);
  if (components.empty()) return std::nullopt;
  std::filesystem::path place = b.project_folder;
  for (const std::string& component : components) place /= path_from_utf8(component);
  const MeasuredSamples stand_in = {{pad.sample, MeasuredSample{.path = place, .measure = SampleMeasure{}}}};
  auto device = build_instrument(b.devices, pad, stand_in, b.project_folder, false, b.next_pointee_id);
  if (device && *device) note_instrument_limits(index, pad, false, b.notes);
  return device;
}

// Returns the chain of one kit pad: its instrument, notes, pan and sends. A pad whose sample is
// missing keeps a Simpler that names the file, and the chain says it is missing.
Result<DrumChain> kit_chain(Build& b, const KitPad& kit_pad) {
  const PadSettings& pad = b.settings.at(kit_pad.index);
  report_pad(b, kit_pad.index, pad, true);
  const bool missing = !is_present(b.samples, pad.sample);
  auto instrument = missing ? stand_in_instrument(b, kit_pad.index, pad)
                            : pad_instrument(b, kit_pad.index, pad, track_name(kit_pad.index, pad, b.samples));
  if (!instrument) return fail(instrument.error());
  return DrumChain{.sound = sample_name(path_from_utf8(pad.sample)),
                   .user_name = missing ? sound_name(pad, b.samples) : "",
                   .note = kit_pad.note,
                   .sending_note = kit_pad.sending_note,
                   .pan = pad.pan,
                   .reverb_send = pad.reverb_send,
                   .delay_send = pad.delay_send,
                   .instrument = std::move(*instrument)};
}

// Adds the kit track first: a MIDI track holding the Drum Rack, with the kit's clip per scene.
Result<void> add_kit_track(Build& b, Element tracks, const SetTemplates& t, const std::string& name) {
  Element track = t.midi_track.insert_copy(tracks, 0, b.next_pointee_id);
  set_attribute(track, "Id", 100);
  const ClipSource clips = [&](const SceneClips& record, std::size_t scene) -> Result<std::optional<Fragment>> {
    const std::optional<NoteClip>& clip = b.kit.clips[scene];
    if (!clip) return std::nullopt;
    return std::optional<Fragment>(write_midi_clip(b.midi_clip.copy(b.next_pointee_id), *clip, record.name));
  };
  if (auto filled = fill_track(b, track, name, clips); !filled) return filled;
  std::vector<DrumChain> chains;
  for (const KitPad& kit_pad : b.kit.pads) {
    auto chain = kit_chain(b, kit_pad);
    if (!chain) return fail(chain.error());
    chains.push_back(std::move(*chain));
  }
  Fragment rack = build_drum_rack(t.drum_rack, name, std::move(chains), b.delay, b.tempo, b.next_pointee_id);
  append_fragment(element_at(track, paths::track::devices), std::move(rack));
  return {};
}

bool in_kit(const KitPlan& kit, PadIndex index) {
  return std::ranges::any_of(kit.pads, [&](const KitPad& pad) { return pad.index == index; });
}

// Adds the kit plan's notes; a kit pad whose sample is missing is said once, with its name.
void note_kit(Build& b) {
  for (const ConversionNote& note : b.kit.notes) {
    const auto kit_pad = note.pad ? std::ranges::find(b.kit.pads, *note.pad, &KitPad::index) : b.kit.pads.end();
    const PadSettings* pad = kit_pad == b.kit.pads.end() ? nullptr : &b.settings.at(kit_pad->index);
    if (!pad || is_present(b.samples, pad->sample)) {
      b.notes.push_back(note);
      continue;
    }
    const std::string rack_place = "in the kit's Drum Rack on note " + std::to_string(kit_pad->note);
    const std::string label = pad_label(kit_pad->index);
    b.notes.push_back({std::nullopt, names_no_sample(*pad) ? label + ": " + rack_place + "; it has no sample"
                                                           : label + " " + sample_name(path_from_utf8(pad->sample)) +
                                                                 ": " + rack_place + "; its sample is missing"});
  }
}

Result<void> add_tracks(Build& b, Element live_set, const SetTemplates& t, const BuildOptions& options) {
  Element tracks = element_at(live_set, paths::live_set::tracks);
  for (Element child = tracks.first_child(); child;) {
    const Element next = child.next_sibling();
    const std::string_view name = child.name();
    if (name == "MidiTrack" || name == "AudioTrack") tracks.remove_child(child);
    child = next;
  }
  std::size_t position = 0;
  if (!b.kit.pads.empty()) {
    if (auto added = add_kit_track(b, tracks, t, *options.kit_name); !added) return added;
    ++position;
  }
  for (const auto& [index, pad] : b.settings) {
    if (in_kit(b.kit, index)) continue;
    const NumberedPattern& pattern = is_clip_pad(pad) ? t.audio_track : t.midi_track;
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
                                    const std::filesystem::path& project_folder, const MeasuredSamples& samples,
                                    const BuildOptions& options) {
  if (Result<void> within = check_preset_limits(preset); !within) return fail(std::move(within.error()));
  auto templates = load_templates(sources);
  if (!templates) return fail(templates.error());
  SetTemplates& t = *templates;

  PresetSettings settings = read_settings(preset);
  const SongSettings& song = settings.song;
  Build b{.settings = settings.pads,
          .project_folder = project_folder,
          .samples = samples,
          .devices = t.devices,
          .audio_clip = t.audio_clip,
          .midi_clip = t.midi_clip,
          .tempo = song.tempo,
          .delay = song.delay,
          .scenes = {},
          .one_shot_pads = {},
          .slot_count = 1,
          .next_pointee_id = t.first_id,
          .silent_tracks = {},
          .notes = std::move(settings.notes),
          .kit = {}};

  auto decoded = decode_sequences(settings.pads, settings.sequences, song.swing);
  if (!decoded) return fail(decoded.error());
  b.scenes = std::move(decoded->scenes);
  b.one_shot_pads = extend_notes(b.scenes, settings.pads, samples, b.tempo);
  add_clip_pad_scene(b.scenes, settings.pads);
  b.slot_count = std::max<std::size_t>(1, b.scenes.size());
  if (preset.pads.size() * b.slot_count > kMaxSlotsPerList) {
    return fail("preset.xml has " + std::to_string(preset.pads.size()) + " pads and " + std::to_string(b.slot_count) +
                " scenes; a set takes at most " + std::to_string(kMaxSlotsPerList) + " clip slots per list");
  }

  if (options.kit_name) {
    b.kit = plan_kit(settings.pads, b.scenes);
    note_kit(b);
    if (!b.kit.pads.empty()) {
      if (auto loaded = load_drum_rack(t, sources.drum_rack); !loaded) return fail(loaded.error());
    }
  }
  if (auto added = add_tracks(b, t.live_set, t, options); !added) return fail(added.error());
  configure_returns(t.delays, song.delay, b.tempo);
  rebuild_scenes(b, t.live_set, t.scene);
  write_tempo(t, b.tempo);
  set_value(t.live_set, paths::live_set::next_pointee_id, b.next_pointee_id);

  LiveSetBuild build;
  build.document = std::move(t.document);
  build.silent_tracks = std::move(b.silent_tracks);
  std::ranges::sort(b.reports, {}, &PadReport::pad);
  build.pads = std::move(b.reports);
  build.scene_count = b.scenes.size();
  build.dropped_notes = decoded->dropped_notes;
  build.notes = std::move(decoded->notes);
  build.notes.insert(build.notes.end(), b.notes.begin(), b.notes.end());
  // Notes about the whole preset first, then pad by pad, each in the order it was made.
  std::ranges::stable_sort(build.notes, {}, [](const ConversionNote& note) {
    return std::pair(note.pad.has_value(), note.pad.value_or(0));
  });
  return build;
}

Result<LiveSetBuild> build_live_set(const Preset& preset, const std::filesystem::path& project_folder,
                                    const MeasuredSamples& samples, const BuildOptions& options) {
  return build_live_set(embedded_templates(), preset, project_folder, samples, options);
}

}  // namespace tessel
