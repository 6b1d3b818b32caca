// A preset's settings as typed values in the units the set takes: what each pad (with its
// multisample zones and slices), each sequence and the song ask of the set. They are read once
// from the attribute texts of the Preset through the rows of preset/setting_rows.h, each row a
// setting's kind, default, bounds and conversion to Live's unit, and start from the rows'
// defaults; a row that changes a value says so in a conversion note. Builders take these values
// and read no text.
#pragma once

#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "preset/conversion_notes.h"
#include "preset/model.h"
#include "preset/setting_rows.h"

namespace tessel {

// A Simpler's slices.
inline constexpr std::size_t kMaxSlices = 64;

// Returns `tempo` when it is a positive finite number of beats per minute, else the default, so
// that no time computed from it can become infinite or NaN.
inline double usable_tempo(double tempo) { return std::isfinite(tempo) && tempo > 0 ? tempo : kTempo.fallback; }

// One multisample zone, as stored: the Sampler decides which ranges are usable.
struct ZoneSettings {
  std::string sample;                                     // normalised sample name
  std::int64_t root_note = kZoneRootKey.whole_default();  // 0: no root note given
  std::int64_t key_min = kKeyMin.whole_default(), key_max = kKeyMax.whole_default();
  std::int64_t vel_min = kVelMin.whole_default(), vel_max = kVelMax.whole_default();

  friend bool operator==(const ZoneSettings&, const ZoneSettings&) = default;
};

// One pad's settings. Controls are in Live's units; positions and lengths keep the stored frames,
// as each consumer clamps them against the measured sample.
struct PadSettings {
  std::string sample;  // normalised sample name; "/" for a cell without filename
  CellMode cell_mode = kCellMode.default_choice();
  std::vector<ZoneSettings> zones;   // the multisample zones, in document order; empty for one sample
  std::vector<std::int64_t> slices;  // the slice positions ascending, each once, at most kMaxSlices
  std::int64_t trigger_type = kTriggerType.whole_default();    // samtrigtype: 0 plays through
  LoopMode loop_mode = kLoopMode.default_choice();             // loopmodes
  std::int64_t loop_start = kLoopStart.whole_default();        // frames
  std::int64_t loop_end = kLoopEnd.whole_default();            // frames; below 1 keeps the template's end
  std::int64_t root_key = kRootKey.whole_default();            // rootnote, MIDI key
  std::int64_t sample_start = kSampleStart.whole_default();    // samstart, frames
  std::int64_t sample_length = kSampleLength.whole_default();  // samlen, frames; 0 to the end
  std::int64_t beat_count = kBeatCount.whole_default();        // beatcount; below 1 not given
  std::int64_t pitch = kPitch.whole_default();                 // thousandths of a semitone
  FlooredValue volume_db{kGain.live_default()};                // gaindb − 12 dB, −36 … +36 dB in the instrument
  double pan = kPan.live_default();                            // −1 (left) … 1 (right)
  double reverb_send = kReverbSend.live_default();             // fx2send as a send level, 0 … 1
  double delay_send = kDelaySend.live_default();               // fx1send as a send level, 0 … 1
  double attack_ms = kAttack.live_default();                   // envattack on its cubic curve, 0 … 9000 ms
  double decay_ms = kDecay.live_default();                     // envdecay, 0 … 38000 ms
  double sustain = kSustain.live_default();                    // envsus as a level, 0 … 1
  double release_ms = kRelease.live_default();                 // envrel, 0 … 38000 ms
  double filter = kFilter.live_default();        // dualfilcutoff: −1 (low-pass) … 0 (off) … 1 (high-pass)
  double resonance = kResonance.live_default();  // res, 0 … 1

  bool multisample() const { return !zones.empty(); }

  friend bool operator==(const PadSettings&, const PadSettings&) = default;
};

// One note sequence with its step settings; its events stay in the Preset it was read from.
struct SequenceSettings {
  std::optional<PadIndex> pad;  // present when column < 4
  std::int64_t row = 0, column = 0, sublayer = 0;
  double step_beats = kStepLength.live_default();        // notesteplen, in beats
  std::int64_t step_count = kStepCount.whole_default();  // notestepcount, at least 1
  bool ticks_per_beat = kTicksPerBeat.on_by_default();   // seqstepmode "0": ticks count 960 per beat, not per step
  std::span<const NoteEvent> events;
};

// The preset's delay cell.
struct DelaySettings {
  bool present = false;                        // the preset has a delay cell with feedback
  double feedback = kFeedback.live_default();  // 0 … 0.95
  bool ping_pong = kPingPong.on_by_default();
  bool beat_sync = kBeatSync.on_by_default();
  std::int64_t time_index = kDelayTime.whole_default();  // delaymustime, 0 … 11
  double cutoff = kDelayCutoff.live_default();           // −1 … 1, as the pad filter
  bool filter_on = kFilterOn.on_by_default();

  friend bool operator==(const DelaySettings&, const DelaySettings&) = default;
};

// The song-wide settings.
struct SongSettings {
  double tempo = kTempo.live_default();  // 20 … 999 BPM
  double swing = kSwing.live_default();  // 0 … 100
  DelaySettings delay;

  friend bool operator==(const SongSettings&, const SongSettings&) = default;
};

// Everything the set is built from, and what did not carry over as it stands.
struct PresetSettings {
  SongSettings song;
  std::map<PadIndex, PadSettings> pads;     // ascending index
  std::vector<SequenceSettings> sequences;  // the Preset's order
  ConversionNotes notes;
};

// Returns the typed settings of a pad; adds a note for each setting it changes.
PadSettings read_pad_settings(PadIndex index, const Pad& pad, ConversionNotes& notes);

// Returns the typed settings of one multisample zone of the pad at `index`.
ZoneSettings read_zone_settings(PadIndex index, const Asset& asset, ConversionNotes& notes);

// Returns the step settings of a sequence.
SequenceSettings read_sequence_settings(const NoteSequence& sequence, ConversionNotes& notes);

// Returns the song settings of a preset's globals.
SongSettings read_song_settings(const ParamMap& globals, ConversionNotes& notes);

// Returns every setting of `preset` (which must outlive the result: sequences point at its events)
// with the notes of the song, the skipped cells, the pads and the sequences, in that order.
PresetSettings read_settings(const Preset& preset);

}  // namespace tessel
