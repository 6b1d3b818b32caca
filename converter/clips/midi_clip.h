// MIDI clips: a looping clip named after its scene with the notes in key-track layout.
#pragma once

#include <string_view>

#include "clips/notes.h"
#include "document/xml_tree.h"

namespace tessel {

// Writes the Loop block of a MIDI or audio clip (start, end, looping on).
void set_loop(Element clip, double start, double end);

// Returns the MidiClip pattern `clip` filled with `notes` and named `name`.
Fragment write_midi_clip(Fragment clip, const NoteClip& notes, std::string_view name);

}  // namespace tessel
