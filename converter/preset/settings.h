// A preset's settings as typed values: what each pad, multisample zone and the song ask of the
// set, read once from the attribute texts of the Preset by one table of names, defaults and
// ranges (settings.cpp). Builders take these instead of reading texts themselves.
#pragma once

#include <cmath>
#include <cstdint>
#include <map>

#include "preset/model.h"

namespace tessel {

// How a pad plays: cellmode "1" is clip mode, "2" slice mode, anything else a sample.
enum class CellMode { sample, clip, slice };

// The levels and offsets the templates and the builders must agree on.
inline constexpr double kDefaultTempo = 120;                // BPM
inline constexpr double kMinTempo = 20, kMaxTempo = 999;    // what Live accepts
inline constexpr double kDefaultSwing = 50;                 // straight
inline constexpr double kMinGain = 0.0003162277571;         // −70 dB: Live's lowest send and sustain level
inline constexpr double kPadGainOffsetDb = -12;             // a pad's 0 dB plays at −12 dB in the set
inline constexpr std::int64_t kDefaultRootKey = 60;         // for a rootnote below 1

// Returns `tempo` when it is a positive finite number of beats per minute, else the default, so
// that no time computed from it can become infinite or NaN.
inline double usable_tempo(double tempo) { return std::isfinite(tempo) && tempo > 0 ? tempo : kDefaultTempo; }

// One pad's settings. Controls on a 0 … 1000 scale are held to their range here; positions and
// lengths keep the stored value, as each consumer clamps them against the measured sample.
struct PadSettings {
  CellMode cell_mode = CellMode::sample;
  bool multisample = false;        // the pad has assets: a Sampler plays them
  std::int64_t trigger_type = 0;   // samtrigtype: 0 plays through
  std::int64_t loop_mode = 0;      // loopmodes: 0 off, 1 forward, 2 and up back and forth
  std::int64_t loop_start = 0;     // frames
  std::int64_t loop_end = 0;       // frames; below 1 keeps the template's end
  std::int64_t root_key = kDefaultRootKey;  // rootnote, 60 when below 1
  std::int64_t sample_start = 0;   // samstart, frames
  std::int64_t sample_length = 0;  // samlen, frames; 0 to the end
  std::int64_t beat_count = 0;     // beatcount; below 1 not given
  std::int64_t pitch = 0;          // thousandths of a semitone
  std::int64_t gain = 0;           // gaindb, thousandths of a dB
  std::int64_t pan = 0;            // panpos, −1000 … 1000
  std::int64_t reverb_send = 0;    // fx2send, 0 … 1000
  std::int64_t delay_send = 0;     // fx1send, 0 … 1000
  std::int64_t attack = 0;         // envattack, 0 … 1000
  std::int64_t decay = 0;          // envdecay, 0 … 1000
  std::int64_t sustain = 1000;     // envsus, 0 … 1000
  std::int64_t release = 200;      // envrel, 0 … 1000
  std::int64_t filter = 0;         // dualfilcutoff, −1000 (low-pass) … 1000 (high-pass)
  std::int64_t resonance = 500;    // res, 0 … 1000
};

// One multisample zone's settings, as stored: the Sampler decides which ranges are usable.
struct ZoneSettings {
  std::int64_t root_note = 0;   // 0: no root note given
  std::int64_t key_min = 0, key_max = 127;
  std::int64_t vel_min = 0, vel_max = 127;
};

// The preset's delay cell.
struct DelaySettings {
  bool present = false;          // the preset has a delay cell with feedback
  std::int64_t feedback = 0;     // 0 … 1000 as stored
  bool ping_pong = false;
  bool beat_sync = true;
  std::int64_t time_index = 6;   // delaymustime, 0 … 11
  std::int64_t cutoff = 0;       // −1000 … 1000
  bool filter_on = false;
};

// The song-wide settings.
struct SongSettings {
  double tempo = kDefaultTempo;  // 20 … 999 BPM
  double swing = kDefaultSwing;  // 0 … 100
  DelaySettings delay;
};

// Returns the typed settings of a pad.
PadSettings read_pad_settings(const Pad& pad);

// Returns the typed settings of every pad, by pad index.
std::map<PadIndex, PadSettings> read_pad_settings(const std::map<PadIndex, Pad>& pads);

// Returns the typed settings of a multisample zone's params.
ZoneSettings read_zone_settings(const ParamMap& params);

// Returns the song settings of a preset's globals.
SongSettings read_song_settings(const ParamMap& globals);

}  // namespace tessel
