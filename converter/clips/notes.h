// The notes of a MIDI clip in beats, as the sequences decode them and the clips write them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessel {

struct Note {
  double start = 0;     // beats from the clip start
  double duration = 0;  // beats
  std::int64_t velocity = 0;
  std::int64_t pitch = 0;
};

struct NoteClip {
  std::vector<Note> notes;
  double length = 0;               // beats
  std::int64_t pattern_steps = 0;  // steps of the one pattern it repeats; 0 when it merges different ones
};

// Returns the positions of `notes` ordered by pitch, then by start (total order), ties kept in
// list order: the order of key tracks in a clip and of note lengthening.
std::vector<std::size_t> notes_by_key(const std::vector<Note>& notes);

}  // namespace tessel
