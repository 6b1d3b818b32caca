// One setting row of preset.xml and the reading of rows: a row is a setting's name, its kind
// (whole, real, flag or choice), default, bounds and conversion to Live's unit; a RowReader reads
// rows from one element's attributes and writes a conversion note for every value it changes.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "preset/conversion_notes.h"
#include "preset/param_map.h"

namespace tessel {

inline constexpr double kLowest = -std::numeric_limits<double>::infinity();
inline constexpr double kHighest = std::numeric_limits<double>::infinity();

// How the preset stores a setting.
enum class SettingKind {
  whole,   // a number read trimmed and truncated toward zero
  real,    // a number read as it stands, untrimmed
  flag,    // on exactly when the text is choices[0]
  choice,  // one of a list of texts
};

// What becomes of a value outside the row's bounds.
enum class OutOfBounds {
  clamp,     // the nearest bound
  fallback,  // the row's default
};

// One setting of preset.xml. Values are read in the preset's unit, held to [min, max], then
// converted by `to_live`; a Live value outside [live_min, live_max] is clamped there.
struct SettingRow {
  std::string_view name;   // attribute name in preset.xml
  std::string_view label;  // what the notes call it
  SettingKind kind;
  double fallback;  // the value of an absent or unreadable text, in the preset's unit
  double min = kLowest, max = kHighest;
  OutOfBounds out_of_bounds = OutOfBounds::clamp;
  bool above_min = false;               // `min` itself is out of bounds too
  double (*to_live)(double) = nullptr;  // none: the value as read
  double live_min = kLowest, live_max = kHighest;
  std::string_view live_unit = "";                 // the Live value's unit in the notes, e.g. " dB"
  double note_scale = 1;                           // the notes show Live values times this (100 for "%")
  bool hold_live = true;                           // false: a Live value outside its bounds is noted and kept
  std::span<const std::string_view> choices = {};  // choice: the texts, by value
};

// Returns `value` as the notes show it: whole numbers without a point, reals shortest.
std::string shown(double value);

// Returns `value` with its unit as the notes show it; levels in dB carry their sign: "+36 dB".
std::string shown(double value, std::string_view unit);

// Reads rows from one map of attributes, adding the notes for one pad or for the whole preset.
class RowReader {
 public:
  RowReader(const ParamMap& params, std::optional<PadIndex> pad, ConversionNotes& notes)
      : params_(params), pad_(pad), notes_(notes) {}

  // Returns a whole row's value within its bounds, in the preset's unit.
  std::int64_t whole(const SettingRow& row) const;

  // Returns a row's value in Live's unit.
  double value(const SettingRow& row) const;

  // Returns whether a flag row is on.
  bool flag(const SettingRow& row) const;

  // Returns a whole row's value in the preset's unit, noting a Live value outside Live's bounds.
  std::int64_t whole_within_live(const SettingRow& row) const;

  // Adds a note about the pad (or the preset) these attributes belong to.
  void note(std::string text) const;

 private:
  // Returns a real, flag or choice row's value within its bounds, in the preset's unit.
  double other(const SettingRow& row) const;

  // Notes that `text` does not read as the row's kind; returns the row's default.
  std::int64_t unreadable(const SettingRow& row, std::string_view text) const;

  // Notes that `stored` (shown as `text`) lies outside the row's bounds; returns what it becomes.
  double out_of_bounds(const SettingRow& row, double stored, const std::string& text) const;

  // Returns the Live value of `stored`, within Live's bounds, with a note when it was not.
  double to_live(const SettingRow& row, double stored) const;

  // Returns a Live value as the notes show it, in the row's unit.
  static std::string live_text(const SettingRow& row, double live);

  const ParamMap& params_;
  std::optional<PadIndex> pad_;
  ConversionNotes& notes_;
};

}  // namespace tessel
