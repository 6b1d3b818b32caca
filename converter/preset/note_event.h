// One event of a note sequence, read into numbers once as the reader meets it: a preset holds
// thousands of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "preset/param_map.h"

namespace tessel {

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

}  // namespace tessel
