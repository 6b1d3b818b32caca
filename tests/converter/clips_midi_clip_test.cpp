// MIDI clips: length, loop, name and the notes in key tracks, as Live writes them.
#include "clips/midi_clip.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "converter/builder_fixtures.h"

namespace tessel {
namespace {

// A MidiClip with only the elements the writer touches, holding stale values and an old note.
constexpr const char* kClipPattern =
    R"(<MidiClip Id="7" Time="0"><CurrentStart Value="9"/><CurrentEnd Value="9"/>)"
    R"(<Loop><LoopStart Value="9"/><LoopEnd Value="9"/><StartRelative Value="9"/><LoopOn Value="false"/>)"
    R"(<OutMarker Value="9"/><HiddenLoopStart Value="9"/><HiddenLoopEnd Value="9"/></Loop>)"
    R"(<Name Value="old"/><Notes><KeyTracks><KeyTrack Id="0"><Notes>)"
    R"(<MidiNoteEvent Time="0" Duration="1" Velocity="1" OffVelocity="64" NoteId="1"/></Notes>)"
    R"(<MidiKey Value="1"/></KeyTrack></KeyTracks>)"
    R"(<NoteIdGenerator><NextId Value="2"/></NoteIdGenerator></Notes></MidiClip>)";

// Returns the clip pattern, checked to hold every path listed for MIDI clips.
Fragment pattern() { return testing::parse_pattern(kClipPattern, {Pattern::clip, Pattern::midi_clip}); }

// Returns the element as compact XML (pugixml's raw form: no blank before "/>").
std::string xml_of(Element element) {
  // The raw format adds no indentation or line breaks, so the result can be compared with a
  // literal character by character.
  std::ostringstream out;
  element.print(out, "", pugi::format_raw);
  return out.str();
}

// The fallback text keeps a missing element apart from one whose value is empty, which matters for
// the empty clip name below.
std::string value_at(Element clip, const char* path) { return child_value(clip, path).value_or("(none)"); }

// The arguments are ordered by how often tests vary them, not as in Note: start, pitch, velocity,
// duration. Start and duration use the same unit as the clip's length.
Note note(double start, std::int64_t pitch, std::int64_t velocity = 100, double duration = 0.25) {
  return {.start = start, .duration = duration, .velocity = velocity, .pitch = pitch};
}

// The pattern holds 9, false and "old" in the fields checked here, so a field the writer skipped
// would show its stale value.
TEST(WriteMidiClip, WritesLengthLoopNameAndKeyTracks) {
  // Given out of order on purpose. Key tracks come out by rising pitch and notes within them by
  // start, so 60 precedes 64, and 0.5 precedes 1.
  const NoteClip notes{.notes = {note(1, 64), note(0, 60), note(0.5, 64)}, .length = 4};
  const Fragment clip = write_midi_clip(pattern(), notes, "Main");
  const Element root = clip.root();

  // NextId is one above the last note id: three notes take 1 to 3, which leaves 4.
  const std::vector<std::pair<const char*, const char*>> values = {
      {"CurrentStart", "0"},
      {"CurrentEnd", "4"},
      {"Loop/LoopStart", "0"},
      {"Loop/LoopEnd", "4"},
      {"Loop/StartRelative", "0"},
      {"Loop/OutMarker", "4"},
      {"Loop/HiddenLoopStart", "0"},
      {"Loop/HiddenLoopEnd", "4"},
      {"Loop/LoopOn", "true"},
      {"Name", "Main"},
      {"Notes/NoteIdGenerator/NextId", "4"},
  };
  for (const auto& [path, value] : values) EXPECT_EQ(value_at(root, path), value) << path;

  // Note ids run on across key tracks instead of restarting in each. The pattern's own note on key
  // 1 must be gone.
  EXPECT_EQ(
      xml_of(find_path(root, "Notes/KeyTracks")),
      R"(<KeyTracks><KeyTrack Id="0"><Notes>)"
      R"(<MidiNoteEvent Time="0" Duration="0.25" Velocity="100" VelocityDeviation="0" OffVelocity="64" Probability="1" IsEnabled="true" NoteId="1"/>)"
      R"(</Notes><MidiKey Value="60"/></KeyTrack><KeyTrack Id="1"><Notes>)"
      R"(<MidiNoteEvent Time="0.5" Duration="0.25" Velocity="100" VelocityDeviation="0" OffVelocity="64" Probability="1" IsEnabled="true" NoteId="2"/>)"
      R"(<MidiNoteEvent Time="1" Duration="0.25" Velocity="100" VelocityDeviation="0" OffVelocity="64" Probability="1" IsEnabled="true" NoteId="3"/>)"
      R"(</Notes><MidiKey Value="64"/></KeyTrack></KeyTracks>)");
  // The clip's own attributes come from the pattern and are left as they were.
  EXPECT_EQ(attribute(root, "Id"), "7");
  EXPECT_EQ(attribute(root, "Time"), "0");
}

// The writer does not limit values: pitches 200 and -5 and velocities 300 and -1 lie outside
// MIDI's 0 to 127 and still appear unchanged. Keys sort as numbers, so -5 comes first, and the
// tiny duration is spelled out without an exponent.
TEST(WriteMidiClip, WritesNumbersAsTheyCome) {
  const NoteClip notes{.notes = {note(0.125, 200, 300, 1.5), note(2, -5, -1, 0.0000001)}, .length = 2.5};
  const Fragment clip = write_midi_clip(pattern(), notes, "Variation 2");
  EXPECT_EQ(
      xml_of(find_path(clip.root(), "Notes/KeyTracks")),
      R"(<KeyTracks><KeyTrack Id="0"><Notes>)"
      R"(<MidiNoteEvent Time="2" Duration="0.0000001" Velocity="-1" VelocityDeviation="0" OffVelocity="64" Probability="1" IsEnabled="true" NoteId="1"/>)"
      R"(</Notes><MidiKey Value="-5"/></KeyTrack><KeyTrack Id="1"><Notes>)"
      R"(<MidiNoteEvent Time="0.125" Duration="1.5" Velocity="300" VelocityDeviation="0" OffVelocity="64" Probability="1" IsEnabled="true" NoteId="2"/>)"
      R"(</Notes><MidiKey Value="200"/></KeyTrack></KeyTracks>)");
  // The length is not rounded up to a whole number.
  EXPECT_EQ(value_at(clip.root(), "CurrentEnd"), "2.5");
}

// Sorting by start must be stable. The velocities mark the notes: 20 starts first, and 10 stays
// ahead of 30 because both start at 1.
TEST(WriteMidiClip, NotesWithEqualStartsKeepTheirOrder) {
  const NoteClip notes{.notes = {note(1, 60, 10), note(0, 60, 20), note(1, 60, 30)}, .length = 4};
  const Fragment clip = write_midi_clip(pattern(), notes, "Main");
  std::vector<std::string> velocities;
  // All three notes share pitch 60, so the first key track holds them all.
  for (Element event : find_path(clip.root(), "Notes/KeyTracks/KeyTrack/Notes").children()) {
    velocities.push_back(event.attribute("Velocity").value());
  }
  EXPECT_EQ(velocities, (std::vector<std::string>{"20", "10", "30"}));
}

// The KeyTracks element stays but is emptied, so the pattern's old note does not survive. With no
// ids used, the next one is 1.
TEST(WriteMidiClip, AClipWithoutNotesHasNoKeyTracks) {
  const Fragment clip = write_midi_clip(pattern(), NoteClip{.notes = {}, .length = 1}, "");
  EXPECT_EQ(xml_of(find_path(clip.root(), "Notes/KeyTracks")), "<KeyTracks/>");
  EXPECT_EQ(value_at(clip.root(), "Notes/NoteIdGenerator/NextId"), "1");
  EXPECT_EQ(value_at(clip.root(), "Name"), "");
}

}  // namespace
}  // namespace tessel
