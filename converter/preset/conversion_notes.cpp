// Conversion notes written as lines and counts.
#include "preset/conversion_notes.h"

namespace tessel {

std::string note_line(const ConversionNote& note) {
  return note.pad ? pad_label(*note.pad) + ": " + note.text : note.text;
}

std::string counted(std::uint64_t count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

}  // namespace tessel
