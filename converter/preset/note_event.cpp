// Note events from their attribute texts.
#include "preset/note_event.h"

#include "preset/number_text.h"

namespace tessel {

void read_event_attribute(NoteEvent& event, std::string_view name, std::string_view text) {
  // Fallbacks come from a fresh event, not from the current one, so pitch "60" followed by pitch
  // "x" ends at 0 rather than 60.
  const NoteEvent defaults;
  if (name == "type")
    event.is_note = text == "note";
  else if (name == "chan")
    event.channel = text.empty() ? std::nullopt : std::optional(int_value(text, 0));
  else if (name == "strtks")
    event.start_ticks = int_value(text, defaults.start_ticks);
  else if (name == "lentks")
    event.length_ticks = int_value(text, defaults.length_ticks);
  else if (name == "pitch")
    event.pitch = int_value(text, defaults.pitch);
  else if (name == "velocity")
    event.velocity = int_value(text, defaults.velocity);
}

NoteEvent note_event(const ParamMap& attributes) {
  NoteEvent event;
  // The map yields names in sorted order, each once; since each name sets a different field, that
  // order does not affect the result.
  for (const auto& [name, text] : attributes) read_event_attribute(event, name, text);
  return event;
}

}  // namespace tessel
