// The rows of every setting the set is built from, one per setting: pads, multisample zones,
// sequences, the song and the delay, listed once in setting_rows.def. Each row is the one source of
// its setting's kind, default, bounds, conversion to Live's unit and notes, and a choice row of the
// enum its values stand for; the typed settings (preset/settings.h) start from these defaults. To
// change a setting's range or default, edit its row in setting_rows.def; the conversions and the
// choices the rows name are here.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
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

// The choices of the choice rows, in the order of their positions.

// How a pad plays: cellmode "1" is clip mode, "2" slice mode, "0" (and any text the Blackbox does
// not write) a sample.
enum class CellMode { sample, clip, slice };
inline constexpr std::array<std::string_view, 3> kCellModeTexts = {"0", "1", "2"};

// Whether and how a pad's sample loops: loopmodes 0 is off, 1 forward, 2 and up back and forth;
// below 0 is no mode the Blackbox writes: the sample does not loop, yet the pad is no one-shot.
enum class LoopMode { off, forward, back_and_forth, unknown };
constexpr std::size_t loop_mode_position(std::int64_t mode) {
  if (mode < 0) return static_cast<std::size_t>(LoopMode::unknown);
  if (mode == 0) return static_cast<std::size_t>(LoopMode::off);
  return static_cast<std::size_t>(mode == 1 ? LoopMode::forward : LoopMode::back_and_forth);
}

// Returns whether the sample loops in the instrument.
constexpr bool loops(LoopMode mode) { return mode == LoopMode::forward || mode == LoopMode::back_and_forth; }

// Every row, each a constant (kTempo, kCellMode, …) made from its line of setting_rows.def.
#define SETTING_ROW(type, constant, ...) inline constexpr type constant{__VA_ARGS__};
#define CHOICE_ROW(choice, constant, ...) inline constexpr ChoiceRow<choice> constant{{__VA_ARGS__}};
#include "preset/setting_rows.def"
#undef CHOICE_ROW
#undef SETTING_ROW

// Calls `visit` with every row of setting_rows.def, for checks that hold for all of them.
template <class Visit>
constexpr void visit_setting_rows(Visit&& visit) {
#define SETTING_ROW(type, constant, ...) visit(constant);
#define CHOICE_ROW(choice, constant, ...) visit(constant);
#include "preset/setting_rows.def"
#undef CHOICE_ROW
#undef SETTING_ROW
}

}  // namespace tessel
