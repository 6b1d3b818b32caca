// The reading of a preset's pads, zones, sequences, song and delay through their setting rows
// (preset/setting_rows.h), and the notes about what no single row covers.
#include "preset/settings.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace tessel {
namespace {

// Returns the slice positions ascending, each once and at most kMaxSlices of them: {500, 0, 500}
// becomes {0, 500}. The list is taken by value, so the pad's own slice points keep their stored
// order.
std::vector<std::int64_t> normalised_slices(std::vector<std::int64_t> slices, const RowReader& reader, bool sliced) {
  std::ranges::sort(slices);
  // std::unique drops only equal neighbours, so the sort has to come first. The count below is
  // therefore of distinct positions.
  slices.erase(std::unique(slices.begin(), slices.end()), slices.end());
  if (slices.size() > kMaxSlices) {
    // The cut applies to every pad, but only a pad in slice mode gets a note: 70 distinct
    // positions leave 64 either way.
    if (sliced) {
      reader.note(counted(slices.size(), "slice") + "; Simpler takes the first " + std::to_string(kMaxSlices));
    }
    slices.resize(kMaxSlices);
  }
  return slices;
}

// Notes a zone range a Sampler cannot take as stored: it is held to 0 … 127 there (a lowest
// velocity of 0 becomes 1 without a note: no note plays at velocity 0).
void note_range(const RowReader& reader, std::string_view what, std::int64_t min, std::int64_t max) {
  // Each end is checked on its own, so a reversed range such as 100 to 20 passes without a note.
  // The caller's values stay as stored.
  if (min >= 0 && min <= 127 && max >= 0 && max <= 127) return;
  reader.note(std::string(what) + " range " + std::to_string(min) + " to " + std::to_string(max) +
              " is outside 0 to 127; held to it");
}

// Adds at most two notes, both for the preset as a whole; a count of zero adds none.
void note_skipped_cells(const SkippedCells& skipped, ConversionNotes& notes) {
  if (skipped.unknown != 0)
    notes.push_back({std::nullopt, counted(skipped.unknown, "cell") + " of an unknown kind skipped"});
  if (skipped.zones_without_pad != 0) {
    notes.push_back(
        {std::nullopt, counted(skipped.zones_without_pad, "multisample zone") + " without a sample pad skipped"});
  }
}

// Adds a single note however many "reverb." attributes there are, and none when there are none.
void note_reverb(const ParamMap& globals, ConversionNotes& notes) {
  const bool any =
      std::ranges::any_of(globals, [](const ParamMap::Entry& e) { return e.first.starts_with("reverb."); });
  if (any)
    notes.push_back({std::nullopt, "reverb settings are not carried over; the Reverb return keeps Live's defaults"});
}

}  // namespace

ZoneSettings read_zone_settings(PadIndex index, const Asset& asset, ConversionNotes& notes) {
  const RowReader reader(asset.params, index, notes);
  // Braced initialisers run in the order written, so the rows' notes follow the order of these
  // fields.
  ZoneSettings zone{.sample = asset.sample,
                    .root_note = reader.whole(kZoneRootKey),
                    .key_min = reader.whole(kKeyMin),
                    .key_max = reader.whole(kKeyMax),
                    .vel_min = reader.whole(kVelMin),
                    .vel_max = reader.whole(kVelMax)};
  // Key ranges are not checked here: whether they count depends on all the pad's zones, which only
  // read_pad_settings sees.
  note_range(reader, "zone velocity", zone.vel_min, zone.vel_max);
  return zone;
}

// The order of the reads below is the order of the pad's notes, with those of its zones following
// the cell mode's.
PadSettings read_pad_settings(PadIndex index, const Pad& pad, ConversionNotes& notes) {
  const RowReader reader(pad.params, index, notes);
  PadSettings s;
  s.sample = pad.sample;
  s.cell_mode = reader.choice(kCellMode);
  for (const Asset& asset : pad.assets) s.zones.push_back(read_zone_settings(index, asset, notes));
  // Key ranges count only when some zone names its root key; otherwise the zones are laid out.
  if (std::ranges::any_of(s.zones, [](const ZoneSettings& zone) { return zone.root_note != 0; })) {
    for (const ZoneSettings& zone : s.zones) note_range(reader, "zone key", zone.key_min, zone.key_max);
  }
  // Needs s.cell_mode, so the cell mode must be read before this.
  s.slices = normalised_slices(pad.slice_points, reader, s.cell_mode == CellMode::slice);
  s.trigger_type = reader.whole(kTriggerType);
  s.loop_mode = reader.choice(kLoopMode);
  s.loop_start = reader.whole(kLoopStart);
  s.loop_end = reader.whole(kLoopEnd);
  s.root_key = reader.whole(kRootKey);
  s.sample_start = reader.whole(kSampleStart);
  s.sample_length = reader.whole(kSampleLength);
  s.beat_count = reader.whole(kBeatCount);
  // Returns the stored thousandths, not the converted semitones: the conversion runs only to note
  // a pitch beyond Live's bounds.
  s.pitch = reader.whole_within_live(kPitch);
  // The floor's note travels inside the result instead of joining `notes`: a gain that converts to
  // −42 dB keeps value −42, with floored at −36.
  s.volume_db = reader.floored(kGain);
  s.pan = reader.value(kPan);
  s.reverb_send = reader.value(kReverbSend);
  s.delay_send = reader.value(kDelaySend);
  s.attack_ms = reader.value(kAttack);
  s.decay_ms = reader.value(kDecay);
  s.sustain = reader.value(kSustain);
  s.release_ms = reader.value(kRelease);
  s.filter = reader.value(kFilter);
  s.resonance = reader.value(kResonance);
  return s;
}

// The result's events view those of `sequence`, which must outlive it. A sequence without a pad
// has its notes filed under the whole preset.
SequenceSettings read_sequence_settings(const NoteSequence& sequence, ConversionNotes& notes) {
  const RowReader reader(sequence.params, sequence.pad, notes);
  return {.pad = sequence.pad,
          .row = sequence.row,
          .column = sequence.column,
          .sublayer = sequence.seqsublayer,
          .step_beats = reader.value(kStepLength),
          .step_count = reader.whole(kStepCount),
          .ticks_per_beat = reader.flag(kTicksPerBeat),
          .events = sequence.events};
}

SongSettings read_song_settings(const ParamMap& globals, ConversionNotes& notes) {
  const RowReader reader(globals, std::nullopt, notes);
  SongSettings song;
  song.tempo = reader.value(kTempo);
  song.swing = reader.value(kSwing);
  // Asks for the attribute itself, as the value read next would be the default when it is missing,
  // just like a stored default.
  song.delay.present = globals.contains(kFeedback.name);
  song.delay.feedback = reader.value(kFeedback);
  song.delay.time_index = reader.whole(kDelayTime);
  song.delay.cutoff = reader.value(kDelayCutoff);
  song.delay.ping_pong = reader.flag(kPingPong);
  song.delay.beat_sync = reader.flag(kBeatSync);
  song.delay.filter_on = reader.flag(kFilterOn);
  note_reverb(globals, notes);
  return song;
}

// Every reader appends to the one settings.notes, so the order of these calls fixes the order of
// the notes.
PresetSettings read_settings(const Preset& preset) {
  PresetSettings settings;
  settings.song = read_song_settings(preset.globals, settings.notes);
  note_skipped_cells(preset.skipped, settings.notes);
  for (const auto& [index, pad] : preset.pads)
    settings.pads.emplace(index, read_pad_settings(index, pad, settings.notes));
  for (const NoteSequence& sequence : preset.sequences) {
    settings.sequences.push_back(read_sequence_settings(sequence, settings.notes));
  }
  return settings;
}

}  // namespace tessel
