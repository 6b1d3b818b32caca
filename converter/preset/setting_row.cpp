// Reading setting rows: numbers, flags and choices from their texts, held to their bounds and
// converted, and the sentences that say what changed.
#include "preset/setting_row.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "preset/number_text.h"

namespace tessel {
namespace {

// Returns a Live value as the notes show it, in the row's unit.
template <SettingKind kKind>
std::string live_text(const SettingRow<kKind>& row, double live) {
  return shown(std::round(live * row.note_scale * 1000) / 1000, row.live_unit);
}

// Returns the row's default as the notes show it. A default that replaces a value out of bounds
// is shown as the set takes it (a root key of -5 plays at 60, a step length code of 15 as 0.25
// beats); a choice's default is its text.
template <SettingKind kKind>
std::string default_text(const SettingRow<kKind>& row) {
  if constexpr (kKind == SettingKind::choice) {
    if (!row.numbered) return std::string(row.choices[static_cast<std::size_t>(row.fallback)]);
  }
  if (row.out_of_bounds == OutOfBounds::fallback && row.to_live) return live_text(row, row.live_default());
  return shown(row.fallback);
}

// Returns "label X is below Live's B" (or above) for a Live value beyond `bound`.
template <SettingKind kKind>
std::string beyond_live(const SettingRow<kKind>& row, double live, double bound) {
  return std::string(row.label) + " " + live_text(row, live) + " is " + (live < bound ? "below" : "above") +
         " Live's " + live_text(row, bound);
}

}  // namespace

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

std::int64_t RowReader::whole(const WholeRow& row) const { return stored_whole(row); }

template <SettingKind kKind>
std::int64_t RowReader::stored_whole(const SettingRow<kKind>& row) const {
  const auto it = params_.find(row.name);
  if (it == params_.end()) return row.whole_default();
  const std::optional<std::int64_t> stored = whole_number(it->second);
  if (!stored) return static_cast<std::int64_t>(unreadable(row, it->second));
  if (row.unset && static_cast<double>(*stored) == *row.unset) return row.whole_default();
  if (static_cast<double>(*stored) >= row.min && static_cast<double>(*stored) <= row.max) return *stored;
  const double kept = out_of_bounds(row, static_cast<double>(*stored), std::to_string(*stored));
  return static_cast<std::int64_t>(kept);
}

double RowReader::real(const RealRow& row) const {
  const auto it = params_.find(row.name);
  if (it == params_.end()) return row.fallback;
  const std::optional<double> stored = parse_real(it->second);
  if (!stored || !std::isfinite(*stored)) return unreadable(row, it->second);
  if (row.unset && *stored == *row.unset) return row.fallback;
  if (*stored >= row.min && *stored <= row.max && !(row.above_min && *stored == row.min)) return *stored;
  return out_of_bounds(row, *stored, shown(*stored));
}

double RowReader::value(const WholeRow& row) const { return to_live(row, static_cast<double>(whole(row))); }

double RowReader::value(const RealRow& row) const { return to_live(row, real(row)); }

FlooredValue RowReader::floored(const WholeRow& row) const {
  FlooredValue result{value(row)};
  if (row.live_hold == LiveHold::instrument && result.value < row.live_min) {
    result.floored = row.live_min;
    result.note = beyond_live(row, result.value, row.live_min) + "; set to " + live_text(row, row.live_min);
  }
  return result;
}

std::int64_t RowReader::whole_within_live(const WholeRow& row) const {
  const std::int64_t stored = whole(row);
  to_live(row, static_cast<double>(stored));
  return stored;
}

bool RowReader::flag(const FlagRow& row) const {
  const auto it = params_.find(row.name);
  if (it == params_.end()) return row.on_by_default();
  return row.on_by_default() ? it->second != row.off_when : it->second == row.on_when;
}

std::size_t RowReader::position(const SettingRow<SettingKind::choice>& row) const {
  if (row.numbered) return row.numbered(stored_whole(row));
  const auto it = params_.find(row.name);
  if (it == params_.end()) return static_cast<std::size_t>(row.whole_default());
  const auto found = std::ranges::find(row.choices, std::string_view(it->second));
  if (found == row.choices.end()) return static_cast<std::size_t>(unreadable(row, it->second));
  return static_cast<std::size_t>(found - row.choices.begin());
}

void RowReader::note(std::string text) const { notes_.push_back({pad_, std::move(text)}); }

template <SettingKind kKind>
double RowReader::unreadable(const SettingRow<kKind>& row, std::string_view text) const {
  note(std::string(row.label) + " \"" + std::string(text) + "\" is not a value the Blackbox writes; taken as " +
       default_text(row));
  return row.fallback;
}

template <SettingKind kKind>
double RowReader::out_of_bounds(const SettingRow<kKind>& row, double stored, const std::string& text) const {
  const bool low = !(stored > row.min);
  const bool to_default = row.out_of_bounds == OutOfBounds::fallback;
  const double kept = to_default ? row.fallback : low ? row.min : row.max;
  const std::string bound =
      low ? (row.above_min ? "not above " : "below ") + shown(row.min) : "above " + shown(row.max);
  note(std::string(row.label) + " " + text + " is " + bound + "; set to " +
       (to_default ? default_text(row) : shown(kept)));
  return kept;
}

template <SettingKind kKind>
double RowReader::to_live(const SettingRow<kKind>& row, double stored) const {
  const double live = row.live(stored);
  if (live >= row.live_min && live <= row.live_max) return live;
  const bool low = live < row.live_min;
  if (low && row.live_hold == LiveHold::instrument) return live;  // see floored()
  const double bound = low ? row.live_min : row.live_max;
  if (row.live_hold == LiveHold::nowhere) {
    note(beyond_live(row, live, bound) + "; kept as it stands");
    return live;
  }
  note(beyond_live(row, live, bound) + "; set to " + live_text(row, bound));
  return bound;
}

}  // namespace tessel
