// A preset's settings as typed values in the units the set takes: what each pad (with its
// multisample zones and slices), each sequence and the song ask of the set. They are read once
// from the attribute texts of the Preset by one table of rows (settings.cpp), each row a setting's
// kind, default, bounds and conversion to Live's unit; a row that changes a value says so in a
// conversion note. Builders take these values and read no text.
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

namespace tessel {

// How a pad plays: cellmode "1" is clip mode, "2" slice mode, anything else a sample.
enum class CellMode { sample, clip, slice };

// The levels and offsets the templates and the builders must agree on.
inline constexpr double kDefaultTempo = 120;              // BPM
inline constexpr double kMinTempo = 20, kMaxTempo = 999;  // what Live accepts
inline constexpr double kDefaultSwing = 50;               // straight
inline constexpr double kMinGain = 0.0003162277571;       // −70 dB: Live's lowest send and sustain level
inline constexpr double kPadGainOffsetDb = -12;           // a pad's 0 dB plays at −12 dB in the set
inline constexpr double kMaxVolumeDb = 36;                // Live's loudest device and clip volume
inline constexpr std::int64_t kDefaultRootKey = 60;       // for a rootnote below 1
inline constexpr std::size_t kMaxSlices = 64;             // a Simpler's slices

// Returns `tempo` when it is a positive finite number of beats per minute, else the default, so
// that no time computed from it can become infinite or NaN.
inline double usable_tempo(double tempo) { return std::isfinite(tempo) && tempo > 0 ? tempo : kDefaultTempo; }

// One multisample zone, as stored: the Sampler decides which ranges are usable.
struct ZoneSettings {
  std::string sample;          // normalised sample name
  std::int64_t root_note = 0;  // 0: no root note given
  std::int64_t key_min = 0, key_max = 127;
  std::int64_t vel_min = 0, vel_max = 127;
};

// One pad's settings. Controls are in Live's units; positions and lengths keep the stored frames,
// as each consumer clamps them against the measured sample.
struct PadSettings {
  std::string sample;  // normalised sample name; "/" for a cell without filename
  CellMode cell_mode = CellMode::sample;
  std::vector<ZoneSettings> zones;          // the multisample zones, in document order; empty for one sample
  std::vector<std::int64_t> slices;         // the slice positions ascending, each once, at most kMaxSlices
  std::int64_t trigger_type = 0;            // samtrigtype: 0 plays through
  std::int64_t loop_mode = 0;               // loopmodes: 0 off, 1 forward, 2 and up back and forth
  std::int64_t loop_start = 0;              // frames
  std::int64_t loop_end = 0;                // frames; below 1 keeps the template's end
  std::int64_t root_key = kDefaultRootKey;  // rootnote, 60 when below 1
  std::int64_t sample_start = 0;            // samstart, frames
  std::int64_t sample_length = 0;           // samlen, frames; 0 to the end
  std::int64_t beat_count = 0;              // beatcount; below 1 not given
  std::int64_t pitch = 0;                   // thousandths of a semitone
  double volume_db = kPadGainOffsetDb;      // gaindb − 12 dB, at most +36 dB
  double pan = 0;                           // −1 (left) … 1 (right)
  double reverb_send = 0;                   // fx2send as a send level, 0 … 1
  double delay_send = 0;                    // fx1send as a send level, 0 … 1
  double attack_ms = 0;                     // envattack on its cubic curve, 0 … 9000 ms
  double decay_ms = 0;                      // envdecay, 0 … 38000 ms
  double sustain = 1;                       // envsus as a level, 0 … 1
  double release_ms = 304;                  // envrel, 0 … 38000 ms
  double filter = 0;                        // dualfilcutoff: −1 (low-pass) … 0 (off) … 1 (high-pass)
  double resonance = 0.5;                   // res, 0 … 1

  bool multisample() const { return !zones.empty(); }
};

// One note sequence with its step settings; its events stay in the Preset it was read from.
struct SequenceSettings {
  std::optional<PadIndex> pad;  // present when column < 4
  std::int64_t row = 0, column = 0, sublayer = 0;
  double step_beats = 0.25;      // notesteplen, in beats
  std::int64_t step_count = 16;  // notestepcount, at least 1
  bool ticks_per_beat = false;   // seqstepmode "0": ticks count 960 per beat, not per step
  std::span<const NoteEvent> events;
};

// The preset's delay cell.
struct DelaySettings {
  bool present = false;  // the preset has a delay cell with feedback
  double feedback = 0;   // 0 … 0.95
  bool ping_pong = false;
  bool beat_sync = true;
  std::int64_t time_index = 6;  // delaymustime, 0 … 11
  double cutoff = 0;            // −1 … 1, as the pad filter
  bool filter_on = false;
};

// The song-wide settings.
struct SongSettings {
  double tempo = kDefaultTempo;  // 20 … 999 BPM
  double swing = kDefaultSwing;  // 0 … 100
  DelaySettings delay;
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
