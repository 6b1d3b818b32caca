// Reading setting rows: numbers and choices from their texts, held to their bounds and converted,
// and the sentences that say what changed.
#include "preset/setting_row.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "preset/number_text.h"

namespace tessel {

// Returns `value` as the notes show it: whole numbers without a point, reals shortest.
std::string shown(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  if (value == std::trunc(value) && std::abs(value) < 1e15) return std::to_string(static_cast<std::int64_t>(value));
  std::array<char, 32> text{};
  const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
  return std::string(text.data(), end);
}

// Returns `value` with its unit as the notes show it; levels in dB carry their sign: "+36 dB".
std::string shown(double value, std::string_view unit) {
  std::string text = unit == " dB" && value > 0 ? "+" : "";
  text += shown(value);
  text += unit;
  return text;
}

std::int64_t RowReader::whole(const SettingRow& row) const {
  if (row.kind != SettingKind::whole) return static_cast<std::int64_t>(other(row));
  const auto it = params_.find(row.name);
  if (it == params_.end()) return static_cast<std::int64_t>(row.fallback);
  const std::optional<std::int64_t> stored = whole_number(it->second);
  if (!stored) return unreadable(row, it->second);
  if (static_cast<double>(*stored) >= row.min && static_cast<double>(*stored) <= row.max) return *stored;
  const double kept = out_of_bounds(row, static_cast<double>(*stored), std::to_string(*stored));
  return static_cast<std::int64_t>(kept);
}

double RowReader::value(const SettingRow& row) const {
  const double stored = row.kind == SettingKind::whole ? static_cast<double>(whole(row)) : other(row);
  return to_live(row, stored);
}

bool RowReader::flag(const SettingRow& row) const { return value(row) != 0; }

std::int64_t RowReader::whole_within_live(const SettingRow& row) const {
  const std::int64_t stored = whole(row);
  to_live(row, static_cast<double>(stored));
  return stored;
}

void RowReader::note(std::string text) const { notes_.push_back({pad_, std::move(text)}); }

double RowReader::other(const SettingRow& row) const {
  const auto it = params_.find(row.name);
  if (it == params_.end()) return row.fallback;
  const std::string& text = it->second;
  double stored = 0;
  if (row.kind == SettingKind::flag) {
    stored = text == row.choices.front() ? 1 : 0;
  } else if (row.kind == SettingKind::choice) {
    const auto found = std::ranges::find(row.choices, std::string_view(text));
    if (found == row.choices.end()) return static_cast<double>(unreadable(row, text));
    stored = static_cast<double>(found - row.choices.begin());
  } else {
    const std::optional<double> real = parse_real(text);
    if (!real || !std::isfinite(*real)) return static_cast<double>(unreadable(row, text));
    stored = *real;
  }
  if (stored >= row.min && stored <= row.max && !(row.above_min && stored == row.min)) return stored;
  return out_of_bounds(row, stored, shown(stored));
}

std::int64_t RowReader::unreadable(const SettingRow& row, std::string_view text) const {
  const std::string fallback = row.kind == SettingKind::choice
                                   ? std::string(row.choices[static_cast<std::size_t>(row.fallback)])
                                   : shown(row.fallback);
  note(std::string(row.label) + " \"" + std::string(text) + "\" is not a value the Blackbox writes; taken as " +
       fallback);
  return static_cast<std::int64_t>(row.fallback);
}

double RowReader::out_of_bounds(const SettingRow& row, double stored, const std::string& text) const {
  const bool low = !(stored > row.min);
  const double kept = row.out_of_bounds == OutOfBounds::fallback ? row.fallback : low ? row.min : row.max;
  const std::string bound =
      low ? (row.above_min ? "not above " : "below ") + shown(row.min) : "above " + shown(row.max);
  // A default is shown as the set takes it (a root key of 0 plays at 60).
  const std::string result =
      row.out_of_bounds == OutOfBounds::fallback && row.to_live ? live_text(row, row.to_live(kept)) : shown(kept);
  note(std::string(row.label) + " " + text + " is " + bound + "; set to " + result);
  return kept;
}

double RowReader::to_live(const SettingRow& row, double stored) const {
  const double live = row.to_live ? row.to_live(stored) : stored;
  if (live >= row.live_min && live <= row.live_max) return live;
  const bool low = live < row.live_min;
  const double bound = low ? row.live_min : row.live_max;
  const std::string what = std::string(row.label) + " " + live_text(row, live) + " is " + (low ? "below" : "above") +
                           " Live's " + live_text(row, bound);
  if (!row.hold_live) {
    note(what + "; kept as it stands");
    return live;
  }
  note(what + "; set to " + live_text(row, bound));
  return bound;
}

std::string RowReader::live_text(const SettingRow& row, double live) {
  return shown(std::round(live * row.note_scale * 1000) / 1000, row.live_unit);
}

}  // namespace tessel
