#include "clips/midi_clip.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace tessel {
namespace {

// Sets the Value of each path in order; stops at the first missing element.
Result<void> set_values(Element element, std::initializer_list<std::pair<std::string_view, Value>> values) {
  for (const auto& [path, value] : values) {
    if (auto done = set_value(element, path, value); !done) return done;
  }
  return {};
}

// Appends one KeyTrack per distinct pitch, ascending, with note ids counted from 1 through the
// clip; returns the id the next note would get.
std::int64_t write_key_tracks(Element key_tracks, const std::vector<Note>& notes) {
  const std::vector<std::size_t> order = notes_by_key(notes);
  std::int64_t note_id = 1;
  std::int64_t track_id = 0;
  Element events;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const Note& note = notes[order[i]];
    if (i == 0 || note.pitch != notes[order[i - 1]].pitch) {
      const Element key_track = append_element(key_tracks, "KeyTrack", {{"Id", track_id++}});
      events = append_element(key_track, "Notes");
      append_element(key_track, "MidiKey", {{"Value", note.pitch}});
    }
    append_element(events, "MidiNoteEvent",
                   {{"Time", note.start},
                    {"Duration", note.duration},
                    {"Velocity", note.velocity},
                    {"OffVelocity", "64"},
                    {"NoteId", note_id++}});
  }
  return note_id;
}

}  // namespace

Result<void> set_loop(Element clip, double start, double end) {
  return set_values(clip, {{"Loop/LoopStart", start},
                           {"Loop/LoopEnd", end},
                           {"Loop/StartRelative", 0.0},
                           {"Loop/OutMarker", end},
                           {"Loop/HiddenLoopStart", start},
                           {"Loop/HiddenLoopEnd", end},
                           {"Loop/LoopOn", Value::flag(true)}});
}

Result<Fragment> write_midi_clip(Fragment clip, const NoteClip& notes, std::string_view name) {
  const Element root = clip.root();
  if (auto done = set_values(root, {{"CurrentStart", 0}, {"CurrentEnd", notes.length}}); !done) {
    return fail(done.error());
  }
  if (auto done = set_loop(root, 0, notes.length); !done) return fail(done.error());
  if (auto done = set_value(root, "Name", name); !done) return fail(done.error());
  const auto key_tracks = require_path(root, "Notes/KeyTracks");
  if (!key_tracks) return fail(key_tracks.error());
  clear_children(*key_tracks);
  const std::int64_t next_id = write_key_tracks(*key_tracks, notes.notes);
  if (auto done = set_value(root, "Notes/NoteIdGenerator/NextId", next_id); !done) return fail(done.error());
  return clip;
}

}  // namespace tessel
