// Building the pads' tracks: each step takes the parts of the build it reads and returns what it
// adds to the account of the set; only the pointee-id counter and the set itself change as it goes.
#include "liveset/pad_tracks.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include "clips/audio_clip.h"
#include "clips/midi_clip.h"
#include "devices/drum_rack.h"
#include "devices/instrument.h"
#include "document/ids.h"
#include "document/template_paths.h"
#include "files/path_text.h"
#include "liveset/sample_notes.h"
#include "samples/sample_name.h"
#include "samples/sample_place.h"

namespace tessel {
namespace {

// Returns the clip for one slot of a track's main list from the scene's record, or nothing when
// the slot stays empty.
using ClipSource = std::function<Result<std::optional<Fragment>>(const SceneClips& record, std::size_t scene)>;

// What one pad adds to the account of the set.
struct PadFindings {
  PadReport report;
  ConversionNotes notes;                    // in the order they were made
  std::optional<std::string> silent_track;  // the pad's track name when the pad cannot sound
};

// A pad's instrument, and what building it found.
struct PadInstrument {
  std::optional<Fragment> device;  // nothing for a clip pad or a pad that cannot sound
  bool silent = false;             // the pad cannot sound
  ConversionNotes notes;
};

// A kit pad's chain in the Drum Rack, and what the pad adds to the account of the set.
struct KitChain {
  DrumChain chain;
  PadFindings findings;
};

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

// Returns how the pad plays in the set, for the app's view of the kit, with the notes on what its
// samples measured.
PadFindings report_pad(PadIndex index, const PadSettings& pad, const MeasuredSamples& samples, bool in_rack) {
  PadFindings findings{.report = {.pad = index,
                                  .name = sample_name(path_from_utf8(pad.sample)),
                                  .plays = plays(pad),
                                  .missing = !any_sample_present(pad, samples),
                                  .in_rack = in_rack},
                       .notes = {},
                       .silent_track = std::nullopt};
  note_unmeasured_samples(index, pad, samples, findings.notes);
  note_positions_outside(index, pad, samples, findings.notes);
  return findings;
}

// Returns the pad's findings with what building its instrument found: its notes, and the track
// `name` when the pad cannot sound.
PadFindings with_instrument(PadFindings findings, const PadInstrument& instrument, const std::string& name) {
  findings.notes.insert(findings.notes.end(), instrument.notes.begin(), instrument.notes.end());
  if (instrument.silent) findings.silent_track = name;
  return findings;
}

void set_mixer(Element track, const PadSettings& pad) {
  set_value(track, paths::track::pan, pad.pan);
  for (Element holder : element_at(track, paths::track::sends).children("TrackSendHolder")) {
    // The holder with Id 0 feeds the first return (the reverb), every other one the delay.
    set_value(holder, paths::send_holder::send, attribute(holder, "Id") == "0" ? pad.reverb_send : pad.delay_send);
  }
}

// Returns the filled clip for one slot of the main list, or nothing when the slot stays empty.
Result<std::optional<Fragment>> clip_for(const SetTemplates& t, const PadSamples& samples, double tempo, PadIndex index,
                                         const PadSettings& settings, const SceneClips& record,
                                         std::int64_t& next_pointee_id) {
  const auto notes = record.clips.find(index);
  if (notes == record.clips.end()) return std::nullopt;
  const auto sample = samples.measured.find(settings.sample);
  if (is_clip_pad(settings) && sample == samples.measured.end()) return std::nullopt;
  Result<Fragment> clip = is_clip_pad(settings)
                              ? build_audio_clip(t.audio_clip.copy(next_pointee_id), settings, sample->second,
                                                 samples.project_folder, tempo)
                              : write_midi_clip(t.midi_clip.copy(next_pointee_id), notes->second, record.name);
  if (!clip) return fail(clip.error());
  return std::optional<Fragment>(std::move(*clip));
}

// Refills the slot list whose first slot is at `first_slot`: one empty slot per scene, holding
// the clip `clips` gives for the scene where there is one (no clips for the freeze list).
Result<void> fill_slot_list(Element track, TemplatePath first_slot, const ScenePlan& plan, const ClipSource& clips) {
  const Element pattern_source = element_at(track, first_slot);
  const Element list = pattern_source.parent();
  const Fragment pattern = Fragment::copy_beside(pattern_source);
  clear_children(element_at(pattern.root(), paths::clip_slot::value));
  clear_children(list);

  for (std::size_t s = 0; s < plan.slot_count; ++s) {
    Element slot = append_copy(list, pattern.root());
    set_attribute(slot, "Id", s);
    const SceneClips* record = s < plan.scenes.size() ? &plan.scenes[s] : nullptr;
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
Result<void> fill_track(Element track, const std::string& name, const ScenePlan& plan, const ClipSource& clips) {
  set_value(track, paths::track::effective_name, name);
  set_value(track, paths::track::user_name, name);
  if (auto filled = fill_slot_list(track, paths::track::main_slot, plan, clips); !filled) return filled;
  return fill_slot_list(track, paths::track::freeze_slot, plan, nullptr);
}

// Returns the pad's instrument, or nothing for a clip pad or a pad that cannot sound, which is
// then silent.
Result<PadInstrument> pad_instrument(const DeviceTemplates& devices, const PadSamples& samples, PadIndex index,
                                     const PadSettings& pad, bool one_shot, std::int64_t& next_pointee_id) {
  const bool clip_pad = is_clip_pad(pad);
  const bool playable = clip_pad ? is_present(samples.measured, pad.sample)
                                 : pad.multisample() || is_present(samples.measured, pad.sample);
  if (clip_pad || !playable) return PadInstrument{.device = std::nullopt, .silent = !playable, .notes = {}};
  auto device = build_instrument(devices, pad, samples.measured, samples.project_folder, one_shot, next_pointee_id);
  if (!device) return fail(device.error());
  PadInstrument instrument{.device = std::move(*device), .silent = false, .notes = {}};
  if (!instrument.device) {
    instrument.silent = true;
    return instrument;
  }
  note_instrument_limits(index, pad, one_shot, instrument.notes);
  return instrument;
}

Result<PadFindings> add_track(Element tracks, std::size_t position, const SetTemplates& t, const PadSamples& samples,
                              const ScenePlan& plan, double tempo, PadIndex index, const PadSettings& pad,
                              std::int64_t& next_pointee_id) {
  const NumberedPattern& pattern = is_clip_pad(pad) ? t.audio_track : t.midi_track;
  Element track = pattern.insert_copy(tracks, position, next_pointee_id);
  set_attribute(track, "Id", 100 + static_cast<std::int64_t>(position));
  const std::string name = track_name(index, pad, samples.measured);
  PadFindings findings = report_pad(index, pad, samples.measured, false);
  set_mixer(track, pad);
  const ClipSource clips = [&](const SceneClips& record, std::size_t) {
    return clip_for(t, samples, tempo, index, pad, record, next_pointee_id);
  };
  if (auto filled = fill_track(track, name, plan, clips); !filled) return fail(filled.error());
  auto instrument = pad_instrument(t.devices, samples, index, pad, plan.one_shot_pads.contains(index), next_pointee_id);
  if (!instrument) return fail(instrument.error());
  if (instrument->device) append_fragment(element_at(track, paths::track::devices), std::move(*instrument->device));
  return with_instrument(std::move(findings), *instrument, name);
}

// Returns the Simpler of a kit pad whose sample is missing: it refers to the sample where the
// project would hold its copy, so that Live's File Manager can find the file and the pad sound.
// A name with no place in the project (such as "/") leaves the chain without a device.
Result<PadInstrument> stand_in_instrument(const DeviceTemplates& devices, const PadSamples& samples, PadIndex index,
                                          const PadSettings& pad, std::int64_t& next_pointee_id) {
  const std::vector<std::string> components = sample_place(pad.sample);
  if (components.empty()) return PadInstrument{};
  std::filesystem::path place = samples.project_folder;
  for (const std::string& component : components) place /= path_from_utf8(component);
  const MeasuredSamples stand_in = {{pad.sample, MeasuredSample{.path = place, .measure = SampleMeasure{}}}};
  auto device = build_instrument(devices, pad, stand_in, samples.project_folder, false, next_pointee_id);
  if (!device) return fail(device.error());
  PadInstrument instrument{.device = std::move(*device), .silent = false, .notes = {}};
  if (instrument.device) note_instrument_limits(index, pad, false, instrument.notes);
  return instrument;
}

// Returns the chain of one kit pad: its instrument, notes, pan and sends. A pad whose sample is
// missing keeps a Simpler that names the file, and the chain says it is missing.
Result<KitChain> kit_chain(const DeviceTemplates& devices, const PadSamples& samples, const ScenePlan& plan,
                           const KitPad& kit_pad, const PadSettings& pad, std::int64_t& next_pointee_id) {
  PadFindings findings = report_pad(kit_pad.index, pad, samples.measured, true);
  const bool missing = !is_present(samples.measured, pad.sample);
  const bool one_shot = plan.one_shot_pads.contains(kit_pad.index);
  auto instrument = missing ? stand_in_instrument(devices, samples, kit_pad.index, pad, next_pointee_id)
                            : pad_instrument(devices, samples, kit_pad.index, pad, one_shot, next_pointee_id);
  if (!instrument) return fail(instrument.error());
  DrumChain chain{.sound = sample_name(path_from_utf8(pad.sample)),
                  .user_name = missing ? sound_name(pad, samples.measured) : "",
                  .note = kit_pad.note,
                  .sending_note = kit_pad.sending_note,
                  .pan = pad.pan,
                  .reverb_send = pad.reverb_send,
                  .delay_send = pad.delay_send,
                  .instrument = std::move(instrument->device)};
  const std::string name = track_name(kit_pad.index, pad, samples.measured);
  return KitChain{.chain = std::move(chain), .findings = with_instrument(std::move(findings), *instrument, name)};
}

// Adds the kit track first: a MIDI track holding the Drum Rack, with the kit's clip per scene.
Result<std::vector<PadFindings>> add_kit_track(Element tracks, std::string_view name, const KitPlan& kit,
                                               const SetTemplates& t, const std::map<PadIndex, PadSettings>& pads,
                                               const PadSamples& samples, const SongSettings& song,
                                               const ScenePlan& plan, std::int64_t& next_pointee_id) {
  Element track = t.midi_track.insert_copy(tracks, 0, next_pointee_id);
  set_attribute(track, "Id", 100);
  const ClipSource clips = [&](const SceneClips& record, std::size_t scene) -> Result<std::optional<Fragment>> {
    const std::optional<NoteClip>& clip = kit.clips[scene];
    if (!clip) return std::nullopt;
    return std::optional<Fragment>(write_midi_clip(t.midi_clip.copy(next_pointee_id), *clip, record.name));
  };
  if (auto filled = fill_track(track, std::string(name), plan, clips); !filled) return fail(filled.error());
  std::vector<DrumChain> chains;
  std::vector<PadFindings> findings;
  for (const KitPad& kit_pad : kit.pads) {
    auto chain = kit_chain(t.devices, samples, plan, kit_pad, pads.at(kit_pad.index), next_pointee_id);
    if (!chain) return fail(chain.error());
    chains.push_back(std::move(chain->chain));
    findings.push_back(std::move(chain->findings));
  }
  Fragment rack = build_drum_rack(t.drum_rack, name, std::move(chains), song.delay, song.tempo, next_pointee_id);
  append_fragment(element_at(track, paths::track::devices), std::move(rack));
  return findings;
}

bool in_kit(const KitPlan& kit, PadIndex index) {
  return std::ranges::any_of(kit.pads, [&](const KitPad& pad) { return pad.index == index; });
}

// Removes the template's MIDI and audio tracks from `live_set`; returns the list that held them.
Element cleared_tracks(Element live_set) {
  Element tracks = element_at(live_set, paths::live_set::tracks);
  for (Element child = tracks.first_child(); child;) {
    const Element next = child.next_sibling();
    const std::string_view name = child.name();
    if (name == "MidiTrack" || name == "AudioTrack") tracks.remove_child(child);
    child = next;
  }
  return tracks;
}

// Adds each pad's findings to the account of the set, in the order the pads were built.
TrackFindings gathered(const std::vector<PadFindings>& each) {
  TrackFindings all;
  for (const PadFindings& pad : each) {
    all.pads.push_back(pad.report);
    all.notes.insert(all.notes.end(), pad.notes.begin(), pad.notes.end());
    if (pad.silent_track) all.silent_tracks.push_back(*pad.silent_track);
  }
  return all;
}

}  // namespace

ConversionNotes kit_notes(const KitPlan& kit, const std::map<PadIndex, PadSettings>& pads,
                          const MeasuredSamples& samples) {
  ConversionNotes notes;
  for (const ConversionNote& note : kit.notes) {
    const auto kit_pad = note.pad ? std::ranges::find(kit.pads, *note.pad, &KitPad::index) : kit.pads.end();
    const PadSettings* pad = kit_pad == kit.pads.end() ? nullptr : &pads.at(kit_pad->index);
    if (!pad || is_present(samples, pad->sample)) {
      notes.push_back(note);
      continue;
    }
    const std::string rack_place = "in the kit's Drum Rack on note " + std::to_string(kit_pad->note);
    const std::string label = pad_label(kit_pad->index);
    notes.push_back({std::nullopt, names_no_sample(*pad) ? label + ": " + rack_place + "; it has no sample"
                                                         : label + " " + sample_name(path_from_utf8(pad->sample)) +
                                                               ": " + rack_place + "; its sample is missing"});
  }
  return notes;
}

Result<TrackFindings> add_pad_tracks(Element live_set, const SetTemplates& t,
                                     const std::map<PadIndex, PadSettings>& pads, const PadSamples& samples,
                                     const SongSettings& song, const ScenePlan& plan, const KitPlan& kit,
                                     std::string_view kit_name, std::int64_t& next_pointee_id) {
  Element tracks = cleared_tracks(live_set);
  std::vector<PadFindings> findings;
  std::size_t position = 0;
  if (!kit.pads.empty()) {
    auto added = add_kit_track(tracks, kit_name, kit, t, pads, samples, song, plan, next_pointee_id);
    if (!added) return fail(added.error());
    findings = std::move(*added);
    ++position;
  }
  for (const auto& [index, pad] : pads) {
    if (in_kit(kit, index)) continue;
    auto added = add_track(tracks, position++, t, samples, plan, song.tempo, index, pad, next_pointee_id);
    if (!added) return fail(added.error());
    findings.push_back(std::move(*added));
  }
  return gathered(findings);
}

}  // namespace tessel
