// The in-memory Blackbox preset: pads with their samples and settings, note sequences and the
// preset-wide settings. Settings stay as the attribute text the file stores; each consumer reads
// them with param_text / param_int and chooses its own default. Note events, thousands in a
// preset, are read into numbers once, as the reader meets them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "preset/param_map.h"

namespace tessel {

// row × 4 + column, wrapping on overflow.
using PadIndex = std::int64_t;

// Returns row × 4 + column with two's-complement wrapping.
PadIndex pad_index(std::int64_t row, std::int64_t column);

// One multisample zone.
struct Asset {
  std::string sample;  // normalised sample name
  ParamMap params;
};

struct Pad {
  std::string sample;  // normalised sample name; "/" for a cell without filename
  std::vector<std::int64_t> slice_points;  // document order
  std::vector<Asset> assets;               // non-empty for a multisample pad
  ParamMap params;
};

// One event of a note sequence. Of repeated attributes the last counts; a number that does not
// read leaves the default, as an absent one does.
struct NoteEvent {
  bool is_note = false;                 // type is "note"
  std::optional<std::int64_t> channel;  // chan: 256 + n aims at pad n; absent or empty: the sequence's pad
  std::int64_t start_ticks = 0;         // strtks
  std::int64_t length_ticks = 960;      // lentks
  std::int64_t pitch = 0;               // 0 or below: the pad's own key
  std::int64_t velocity = 100;

  friend bool operator==(const NoteEvent&, const NoteEvent&) = default;
};

// Applies the event attribute `name` (without namespace prefix) holding `text` to `event`;
// other names are ignored.
void read_event_attribute(NoteEvent& event, std::string_view name, std::string_view text);

// Returns the event whose element has these attributes.
NoteEvent note_event(const ParamMap& attributes);

struct NoteSequence {
  std::optional<PadIndex> pad;  // present when column < 4
  std::vector<NoteEvent> events;
  ParamMap params;
  std::int64_t row = 0;
  std::int64_t column = 0;
  std::int64_t seqsublayer = 0;
};

struct Preset {
  std::map<PadIndex, Pad> pads;         // ascending index
  std::vector<NoteSequence> sequences;  // sorted by (row, column, seqsublayer), stable
  ParamMap globals;                     // song settings; "delay.x" / "reverb.x" effect settings
};

// Returns the stored text, or the empty text when `name` is absent.
std::string param_text(const ParamMap& map, std::string_view name);

// Returns the trimmed text read as a real and truncated toward zero (saturating, NaN gives 0),
// or `fallback` when the name is absent or the text is not real-number text.
std::int64_t param_int(const ParamMap& map, std::string_view name, std::int64_t fallback);

// Returns `text` read as param_int reads a stored text, or `fallback` when it is not a number.
std::int64_t int_value(std::string_view text, std::int64_t fallback);

// Returns the value of real-number text (sign, decimal with optional exponent, or inf /
// infinity / nan in any case, nothing before or after), or nothing when it is not one.
std::optional<double> parse_real(std::string_view text);

// Returns the real number stored under `name` (text parsed untrimmed), or `fallback`.
double param_real(const ParamMap& map, std::string_view name, double fallback);

// Returns `text` without leading and trailing Unicode White_Space characters.
std::string_view trim_white_space(std::string_view text);

// Returns the label of a pad index: "A1" … "D4", "?" for rows outside the grid.
std::string pad_label(PadIndex index);

}  // namespace tessel
