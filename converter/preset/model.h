// The in-memory Blackbox preset as the reader finds it: pads with their samples and setting texts,
// note sequences with their events read into numbers, the preset-wide setting texts, and the
// cells the reader skipped. Nothing here interprets a setting: preset/settings.h reads every one
// into a typed value once, and the builders take only those.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "preset/note_event.h"
#include "preset/pad_index.h"
#include "preset/param_map.h"
#include "preset/param_reading.h"

namespace tessel {

// One multisample zone.
struct Asset {
  std::string sample;  // normalised sample name
  ParamMap params;
};

struct Pad {
  std::string sample;                      // normalised sample name; "/" for a cell without filename
  std::vector<std::int64_t> slice_points;  // document order
  std::vector<Asset> assets;               // non-empty for a multisample pad
  ParamMap params;
};

struct NoteSequence {
  std::optional<PadIndex> pad;  // present when column < 4
  std::vector<NoteEvent> events;
  ParamMap params;
  std::int64_t row = 0;
  std::int64_t column = 0;
  std::int64_t seqsublayer = 0;
};

// The cells of the session the reader passed over, by kind.
struct SkippedCells {
  std::uint64_t unknown = 0;            // of a type it does not know, or a pad or sequence on another layer
  std::uint64_t zones_without_pad = 0;  // multisample zones whose pad has no sample cell

  friend bool operator==(const SkippedCells&, const SkippedCells&) = default;
};

struct Preset {
  std::map<PadIndex, Pad> pads;         // ascending index
  std::vector<NoteSequence> sequences;  // sorted by (row, column, seqsublayer), stable
  ParamMap globals;                     // song settings; "delay.x" / "reverb.x" effect settings
  SkippedCells skipped;
};

}  // namespace tessel
