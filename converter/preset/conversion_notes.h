// Conversion notes: what of a preset did not carry over into the set as it stands, each a short
// sentence for a musician, with the pad it concerns. The settings rows, the skipped cells and the
// builders add them; the driver prints them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "preset/pad_index.h"

namespace tessel {

struct ConversionNote {
  std::optional<PadIndex> pad;  // absent for a note about the whole preset
  std::string text;             // without the pad label

  friend bool operator==(const ConversionNote&, const ConversionNote&) = default;
};

using ConversionNotes = std::vector<ConversionNote>;

// Returns the note as one line: "A3: " and its text, or its text alone.
std::string note_line(const ConversionNote& note);

// Returns `count` and `noun`, with "s" after the noun unless the count is 1: "3 cells".
std::string counted(std::uint64_t count, std::string_view noun);

}  // namespace tessel
