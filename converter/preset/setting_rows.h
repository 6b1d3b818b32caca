// The rows of every setting the set is built from, one per setting: pads, multisample zones,
// sequences, the song and the delay. Each row is the one source of its setting's kind, default,
// bounds, conversion to Live's unit and notes; the typed settings (preset/settings.h) start from
// these defaults. To change a setting's range or default, edit its row here.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "preset/setting_row.h"

namespace tessel {

// The levels and offsets the templates and the builders must agree on.
inline constexpr double kMinTempo = 20, kMaxTempo = 999;  // what Live accepts
inline constexpr double kMinGain = 0.0003162277571;       // −70 dB: Live's lowest send and sustain level
inline constexpr double kPadGainOffsetDb = -12;           // a pad's 0 dB plays at −12 dB in the set
inline constexpr double kMaxVolumeDb = 36;                // Live's loudest device and clip volume

namespace conversions {

// A 0 … 1000 control mapped through a cubic curve onto 0 … `kMaxSeconds` seconds, in ms.
template <int kMaxSeconds>
constexpr double cubic_ms(double control) {
  const double x = control / 1000;
  return ((x * (x * x)) * kMaxSeconds) * 1000;
}

constexpr double thousandths(double value) { return value / 1000; }
constexpr double send_level(double send) { return std::max(send / 1000, kMinGain); }
constexpr double pad_volume_db(double gain) { return gain / 1000 + kPadGainOffsetDb; }

// Kept as stored (thousandths of a semitone); Simpler and clips transpose by at most 48 semitones.
inline double semitones(double pitch) { return std::round(pitch / 1000); }

// The step length in beats of each notesteplen code.
inline constexpr std::array<double, 15> kStepLengths{32,  16,   8,    4,    2,     0.25, 1,     0.25,
                                                     0.5, 0.25, 0.25, 0.25, 0.125, 0.25, 0.0625};
constexpr double step_beats(double code) {
  return kStepLengths[static_cast<std::size_t>(std::clamp(code, 0.0, double(kStepLengths.size() - 1)))];
}

}  // namespace conversions

inline constexpr std::array<std::string_view, 3> kCellModes = {"0", "1", "2"};
inline constexpr std::array<std::string_view, 1> kOn = {"1"};
inline constexpr std::array<std::string_view, 1> kOff = {"0"};

// The pad settings.
inline constexpr ChoiceRow kCellMode{.name = "cellmode", .label = "cell mode", .fallback = 0, .choices = kCellModes};
inline constexpr WholeRow kTriggerType{.name = "samtrigtype", .label = "trigger type", .fallback = 0};
inline constexpr WholeRow kLoopMode{.name = "loopmodes", .label = "loop mode", .fallback = 0};
inline constexpr WholeRow kLoopStart{.name = "loopstart", .label = "loop start", .fallback = 0};
inline constexpr WholeRow kLoopEnd{.name = "loopend", .label = "loop end", .fallback = 0};
// The Blackbox writes 0 for "no root key"; below it the stored key is not one.
inline constexpr WholeRow kRootKey{.name = "rootnote",
                                   .label = "root key",
                                   .fallback = 60,
                                   .min = 0,
                                   .out_of_bounds = OutOfBounds::fallback,
                                   .unset = 0};
inline constexpr WholeRow kSampleStart{.name = "samstart", .label = "sample start", .fallback = 0};
inline constexpr WholeRow kSampleLength{.name = "samlen", .label = "sample length", .fallback = 0};
inline constexpr WholeRow kBeatCount{.name = "beatcount", .label = "beat count", .fallback = 0};
inline constexpr WholeRow kPitch{.name = "pitch",
                                 .label = "pitch",
                                 .fallback = 0,
                                 .to_live = conversions::semitones,
                                 .live_min = -48,
                                 .live_max = 48,
                                 .live_hold = LiveHold::nowhere,
                                 .live_unit = " semitones"};
inline constexpr WholeRow kGain{.name = "gaindb",
                                .label = "gain",
                                .fallback = 0,
                                .to_live = conversions::pad_volume_db,
                                .live_min = -kMaxVolumeDb,
                                .live_max = kMaxVolumeDb,
                                .live_hold = LiveHold::instrument,
                                .live_unit = " dB"};
inline constexpr WholeRow kPan{
    .name = "panpos", .label = "pan", .fallback = 0, .min = -1000, .max = 1000, .to_live = conversions::thousandths};
inline constexpr WholeRow kReverbSend{.name = "fx2send",
                                      .label = "reverb send",
                                      .fallback = 0,
                                      .min = 0,
                                      .max = 1000,
                                      .to_live = conversions::send_level};
inline constexpr WholeRow kDelaySend{
    .name = "fx1send", .label = "delay send", .fallback = 0, .min = 0, .max = 1000, .to_live = conversions::send_level};
inline constexpr WholeRow kAttack{
    .name = "envattack", .label = "attack", .fallback = 0, .min = 0, .max = 1000, .to_live = conversions::cubic_ms<9>};
inline constexpr WholeRow kDecay{
    .name = "envdecay", .label = "decay", .fallback = 0, .min = 0, .max = 1000, .to_live = conversions::cubic_ms<38>};
inline constexpr WholeRow kSustain{
    .name = "envsus", .label = "sustain", .fallback = 1000, .min = 0, .max = 1000, .to_live = conversions::thousandths};
inline constexpr WholeRow kRelease{
    .name = "envrel", .label = "release", .fallback = 200, .min = 0, .max = 1000, .to_live = conversions::cubic_ms<38>};
inline constexpr WholeRow kFilter{.name = "dualfilcutoff",
                                  .label = "filter",
                                  .fallback = 0,
                                  .min = -1000,
                                  .max = 1000,
                                  .to_live = conversions::thousandths};
inline constexpr WholeRow kResonance{
    .name = "res", .label = "resonance", .fallback = 500, .min = 0, .max = 1000, .to_live = conversions::thousandths};

// The multisample zone settings: kept as stored; the notes say what the Sampler cannot take.
// A root key of 0 is none given: the zones are then laid out over the keys.
inline constexpr WholeRow kZoneRootKey{.name = "rootnote", .label = "zone root key", .fallback = 0};
inline constexpr WholeRow kKeyMin{.name = "keyrangebottom", .label = "zone lowest key", .fallback = 0};
inline constexpr WholeRow kKeyMax{.name = "keyrangetop", .label = "zone highest key", .fallback = 127};
inline constexpr WholeRow kVelMin{.name = "velrangebottom", .label = "zone lowest velocity", .fallback = 0};
inline constexpr WholeRow kVelMax{.name = "velrangetop", .label = "zone highest velocity", .fallback = 127};

// The sequence settings. Code 5 is the first of the quarter-beat steps (sixteenth notes).
inline constexpr WholeRow kStepLength{.name = "notesteplen",
                                      .label = "step length",
                                      .fallback = 5,
                                      .min = 0,
                                      .max = 14,
                                      .out_of_bounds = OutOfBounds::fallback,
                                      .to_live = conversions::step_beats,
                                      .live_unit = " beats"};
inline constexpr WholeRow kStepCount{.name = "notestepcount", .label = "step count", .fallback = 16, .min = 1};
// On when the text is "0": ticks count 960 per beat, not per step.
inline constexpr FlagRow kStepMode{.name = "seqstepmode", .label = "step mode", .fallback = 0, .choices = kOff};

// The song and delay settings ("delay." and the setting's own name).
inline constexpr RealRow kTempo{.name = "globtempo",
                                .label = "tempo",
                                .fallback = 120,
                                .min = 0,
                                .out_of_bounds = OutOfBounds::fallback,
                                .above_min = true,
                                .live_min = kMinTempo,
                                .live_max = kMaxTempo,
                                .live_unit = " BPM"};
inline constexpr RealRow kSwing{.name = "swing", .label = "swing", .fallback = 50, .min = 0, .max = 100};
inline constexpr WholeRow kFeedback{.name = "delay.feedback",
                                    .label = "delay feedback",
                                    .fallback = 0,
                                    .min = 0,
                                    .max = 1000,
                                    .to_live = conversions::thousandths,
                                    .live_max = 0.95,
                                    .live_unit = "%",
                                    .note_scale = 100};
inline constexpr WholeRow kDelayTime{
    .name = "delay.delaymustime", .label = "delay time", .fallback = 6, .min = 0, .max = 11};
inline constexpr WholeRow kDelayCutoff{.name = "delay.cutoff",
                                       .label = "delay filter",
                                       .fallback = 0,
                                       .min = -1000,
                                       .max = 1000,
                                       .to_live = conversions::thousandths};
inline constexpr FlagRow kPingPong{
    .name = "delay.delaypingpong", .label = "delay ping-pong", .fallback = 0, .choices = kOn};
// Synced to the beat unless the text is "0".
inline constexpr FlagRow kBeatSync{
    .name = "delay.dealybeatsync", .label = "delay sync", .fallback = 1, .choices = kOff};
inline constexpr FlagRow kFilterOn{
    .name = "delay.filtenable", .label = "delay filter switch", .fallback = 0, .choices = kOn};

// Calls `visit` with every row above, for checks that hold for all of them.
template <class Visit>
constexpr void visit_setting_rows(Visit&& visit) {
  visit(kCellMode), visit(kTriggerType), visit(kLoopMode), visit(kLoopStart), visit(kLoopEnd), visit(kRootKey);
  visit(kSampleStart), visit(kSampleLength), visit(kBeatCount), visit(kPitch), visit(kGain), visit(kPan);
  visit(kReverbSend), visit(kDelaySend), visit(kAttack), visit(kDecay), visit(kSustain), visit(kRelease);
  visit(kFilter), visit(kResonance);
  visit(kZoneRootKey), visit(kKeyMin), visit(kKeyMax), visit(kVelMin), visit(kVelMax);
  visit(kStepLength), visit(kStepCount), visit(kStepMode);
  visit(kTempo), visit(kSwing), visit(kFeedback), visit(kDelayTime), visit(kDelayCutoff), visit(kPingPong);
  visit(kBeatSync), visit(kFilterOn);
}

}  // namespace tessel
