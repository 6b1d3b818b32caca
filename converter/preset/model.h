// The in-memory Blackbox preset: pads with their samples and settings, note sequences and the
// preset-wide settings. Settings stay as the attribute text the file stores; each consumer reads
// them with param_text / param_int and chooses its own default.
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

struct NoteSequence {
  std::optional<PadIndex> pad;  // present when column < 4
  std::vector<ParamMap> events;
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
