// MIDI clips: a looping clip named after its scene with the notes in key-track layout.
#include "clips/midi_clip.h"

#include <vector>

#include "document/template_paths.h"

namespace tessel {
namespace {

// Appends one KeyTrack per distinct pitch, ascending, with note ids counted from 1 through the
// clip; returns the id the next note would get.
std::int64_t write_key_tracks(Element key_tracks, const std::vector<Note>& notes) {
  // Equal pitches must be neighbours here, since a new track is opened whenever the pitch differs
  // from that of the note before. Pitches 60, 64, 60 give the order 0, 2, 1: track 0 holds notes 1
  // and 2, track 1 holds note 3, and 4 is returned.
  const std::vector<std::size_t> order = notes_by_key(notes);
  std::int64_t note_id = 1;
  std::int64_t track_id = 0;
  Element events;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const Note& note = notes[order[i]];
    if (i == 0 || note.pitch != notes[order[i - 1]].pitch) {
      const Element key_track = append_element(key_tracks, "KeyTrack", {{"Id", track_id++}});
      events = append_element(key_track, "Notes");
      // MidiKey follows Notes in the track, while `events` keeps pointing at Notes for the notes
      // still to come.
      append_element(key_track, "MidiKey", {{"Value", note.pitch}});
    }
    append_element(events, "MidiNoteEvent",
                   {{"Time", note.start},
                    {"Duration", note.duration},
                    {"Velocity", note.velocity},
                    {"VelocityDeviation", "0"},
                    {"OffVelocity", "64"},
                    {"Probability", "1"},
                    {"IsEnabled", "true"},
                    {"NoteId", note_id++}});
  }
  return note_id;
}

}  // namespace

// The hidden loop and the out marker repeat the same bounds, so a caller passes one range and
// these values cannot disagree.
void set_loop(Element clip, double start, double end) {
  set_value(clip, paths::clip::loop_start, start);
  set_value(clip, paths::clip::loop_end, end);
  set_value(clip, paths::clip::start_relative, 0.0);
  set_value(clip, paths::clip::out_marker, end);
  set_value(clip, paths::clip::hidden_loop_start, start);
  set_value(clip, paths::clip::hidden_loop_end, end);
  set_value(clip, paths::clip::loop_on, Value::flag(true));
}

Fragment write_midi_clip(Fragment clip, const NoteClip& notes, std::string_view name) {
  const Element root = clip.root();
  set_value(root, paths::clip::current_start, 0);
  set_value(root, paths::clip::current_end, notes.length);
  set_loop(root, 0, notes.length);
  set_value(root, paths::clip::name, name);
  const Element key_tracks = element_at(root, paths::midi_clip::key_tracks);
  // Tracks already in the pattern would otherwise stay beside the new ones, whose ids start again
  // from 0.
  clear_children(key_tracks);
  // The tracks are written while this argument is evaluated. With no notes none are added and the
  // next id is 1.
  set_value(root, paths::midi_clip::next_note_id, write_key_tracks(key_tracks, notes.notes));
  return clip;
}

}  // namespace tessel
