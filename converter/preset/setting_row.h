// One setting row of preset.xml and the reading of rows: a row is a setting's name, its kind
// (whole, real, flag or choice, part of the row's type), default, bounds and conversion to Live's
// unit; a choice row names the enum its values stand for, so it reads as that enum. A RowReader
// reads rows from one element's attributes and writes a conversion note for every value it
// changes.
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
  flag,    // on or off, as one text says
  choice,  // one of an enum's values: by its text, or by the whole number that stands for it
};

// What becomes of a value outside the row's bounds.
enum class OutOfBounds {
  clamp,     // the nearest bound
  fallback,  // the row's default
};

// Where a Live value outside [live_min, live_max] is held to the bound it passes, with a note.
enum class LiveHold {
  reading,     // as the row is read
  nowhere,     // the note says it is kept as it stands
  instrument,  // above live_max as the row is read; below live_min by the pad's instrument alone
               // (a clip takes it as it stands), which adds the note when it is built
};

// One setting of preset.xml. Values are read in the preset's unit, held to [min, max], then
// converted by `to_live`; a Live value outside [live_min, live_max] is held as `live_hold` says.
template <SettingKind kKind>
struct SettingRow {
  static constexpr SettingKind kind = kKind;

  std::string_view name;   // attribute name in preset.xml
  std::string_view label;  // what the notes call it
  double fallback;         // the default, in the preset's unit; a choice's position
  double min = kLowest, max = kHighest;
  OutOfBounds out_of_bounds = OutOfBounds::clamp;
  bool above_min = false;                      // `min` itself is out of bounds too
  std::optional<double> unset = std::nullopt;  // a stored value meaning "none given": the default, unnoted
  double (*to_live)(double) = nullptr;         // none: the value as read
  double live_min = kLowest, live_max = kHighest;
  LiveHold live_hold = LiveHold::reading;
  std::string_view live_unit = "";                  // the Live value's unit in the notes, e.g. " dB"
  double note_scale = 1;                            // the notes show Live values times this (100 for "%")
  std::span<const std::string_view> choices = {};   // choice: the texts by position, matched whole
  std::size_t (*numbered)(std::int64_t) = nullptr;  // choice: read as a whole number, its position

  // Returns the Live value of `stored`, before any Live bound.
  constexpr double live(double stored) const { return to_live ? to_live(stored) : stored; }
  // Returns the default in Live's unit.
  constexpr double live_default() const { return live(fallback); }
  // Returns the default of a whole or choice row as the number it is.
  constexpr std::int64_t whole_default() const { return static_cast<std::int64_t>(fallback); }
};

using WholeRow = SettingRow<SettingKind::whole>;
using RealRow = SettingRow<SettingKind::real>;

// A setting that is on or off: on exactly when its text is `on_when`, or on unless its text is
// `off_when` (one of the two is given). A missing attribute is any other text.
struct FlagRow {
  static constexpr SettingKind kind = SettingKind::flag;

  std::string_view name;   // attribute name in preset.xml
  std::string_view label;  // what the notes call it
  std::string_view on_when = "";
  std::string_view off_when = "";

  // Returns whether the flag is on when the preset does not set it.
  constexpr bool on_by_default() const { return on_when.empty(); }
};

// A setting that is one of `Choice`'s values, positions 0, 1, … of the row's `choices` or of what
// its `numbered` returns: reading it gives the enum, decoded here once.
template <class Choice>
struct ChoiceRow : SettingRow<SettingKind::choice> {
  using Value = Choice;

  // Returns the default as the enum.
  constexpr Choice default_choice() const { return static_cast<Choice>(whole_default()); }
};

// A Live value that the pad's instrument holds to its row's `live_min`, while a clip takes it as
// it stands; the note is added by the instrument, as only a pad that has one is held.
struct FlooredValue {
  double value = 0;        // as read, within the row's other bounds
  double floored = value;  // as the instrument takes it
  std::string note = "";   // what the instrument notes; empty when nothing is held

  friend bool operator==(const FlooredValue&, const FlooredValue&) = default;
};

// Returns `value` as the notes show it: whole numbers without a point, reals shortest.
std::string shown(double value);

// Returns `value` with its unit as the notes show it; levels in dB carry their sign: "+36 dB".
std::string shown(double value, std::string_view unit);

// Reads rows from one map of attributes, adding the notes for one pad or for the whole preset.
// Each kind of row has its own readings, so reading a row as another kind does not compile.
class RowReader {
 public:
  RowReader(const ParamMap& params, std::optional<PadIndex> pad, ConversionNotes& notes)
      : params_(params), pad_(pad), notes_(notes) {}

  // Returns a whole row's value within its bounds, in the preset's unit.
  std::int64_t whole(const WholeRow& row) const;

  // Returns a row's value in Live's unit.
  double value(const WholeRow& row) const;
  double value(const RealRow& row) const;

  // Returns a whole row's value in Live's unit with the instrument's floor (LiveHold::instrument).
  FlooredValue floored(const WholeRow& row) const;

  // Returns a whole row's value in the preset's unit, noting a Live value outside Live's bounds.
  std::int64_t whole_within_live(const WholeRow& row) const;

  // Returns whether a flag row is on.
  bool flag(const FlagRow& row) const;

  // Returns a choice row's value.
  template <class Choice>
  Choice choice(const ChoiceRow<Choice>& row) const {
    return static_cast<Choice>(position(row));
  }

  // Adds a note about the pad (or the preset) these attributes belong to.
  void note(std::string text) const;

 private:
  // Returns the position of a choice row's value: its text among the choices, or its whole number
  // as the row numbers it.
  std::size_t position(const SettingRow<SettingKind::choice>& row) const;

  // Returns a whole or numbered choice row's number within its bounds, in the preset's unit.
  template <SettingKind kKind>
  std::int64_t stored_whole(const SettingRow<kKind>& row) const;

  // Returns a real row's value within its bounds, in the preset's unit.
  double real(const RealRow& row) const;

  // Notes that `text` does not read as the row's kind; returns the row's default.
  template <SettingKind kKind>
  double unreadable(const SettingRow<kKind>& row, std::string_view text) const;

  // Notes that `stored` (shown as `text`) lies outside the row's bounds; returns what it becomes.
  template <SettingKind kKind>
  double out_of_bounds(const SettingRow<kKind>& row, double stored, const std::string& text) const;

  // Returns the Live value of `stored`, held as the row says, with a note when it was beyond.
  template <SettingKind kKind>
  double to_live(const SettingRow<kKind>& row, double stored) const;

  const ParamMap& params_;
  std::optional<PadIndex> pad_;
  ConversionNotes& notes_;
};

}  // namespace tessel
