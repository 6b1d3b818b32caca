// Sequence decoding: steps and ticks into beats, swing, pitches, targets, variations and limits.
#include "liveset/sequences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tessel {
namespace {

using Pads = std::map<PadIndex, PadSettings>;

// The pads have default settings: root key 60 and sample mode, so a note without a pitch plays 60.
Pads pads_at(std::initializer_list<PadIndex> indexes) {
  Pads pads;
  for (PadIndex index : indexes) pads[index] = PadSettings{};
  return pads;
}

// `emplace` leaves an existing key alone, so a "type" or "strtks" in `extra` wins over the values
// set here.
ParamMap note_at(std::string strtks, ParamMap extra = {}) {
  extra.emplace("type", "note");
  extra.emplace("strtks", std::move(strtks));
  return extra;
}

// A sequence as the decoder takes it: its step settings and the events they point at.
struct TestSequence {
  std::vector<NoteEvent> events;
  SequenceSettings steps;
};

// Puts a sequence at a grid position. Columns 0 to 3 have a pad of their own, row * 4 + column, so
// row 1, column 2 is pad 6, named B3. From column 4 on `pad` stays unset, and such notes need a
// chan to be heard.
TestSequence sequence(std::int64_t row, std::int64_t column, std::int64_t sublayer, std::vector<ParamMap> events,
                      SequenceSettings steps = {}) {
  TestSequence s{{}, steps};
  s.steps.row = row;
  s.steps.column = column;
  s.steps.sublayer = sublayer;
  if (column < 4) s.steps.pad = row * 4 + column;
  for (const ParamMap& event : events) s.events.push_back(note_event(event));
  return s;
}

Result<DecodedScenes> decode(const Pads& pads, const std::vector<TestSequence>& sequences, double swing = 50,
                             const PlanLimits& limits = {}) {
  std::vector<SequenceSettings> settings;
  for (const TestSequence& sequence : sequences) {
    settings.push_back(sequence.steps);
    // Set from `sequence`, a reference into the caller's vector. That vector outlives the call
    // below, so the events are still there while the decoder reads them.
    settings.back().events = sequence.events;
  }
  return decode_sequences(pads, settings, swing, limits);
}

DecodedScenes decode_ok(const Pads& pads, const std::vector<TestSequence>& sequences, double swing = 50) {
  auto decoded = decode(pads, sequences, swing);
  // A fatal assertion cannot be used in a function that returns a value. The failure is recorded
  // and an empty plan returned, so the callers' checks run on without touching a missing value.
  EXPECT_TRUE(decoded.has_value()) << decoded.error();
  return decoded.value_or(DecodedScenes{});
}

// The one clip a single sequence at pad 0 makes, for checks on timing and pitch.
NoteClip only_clip(const DecodedScenes& decoded) {
  EXPECT_EQ(decoded.scenes.size(), 1u);
  // On any other count an empty clip is returned. Callers therefore test that there are notes
  // before they index them.
  if (decoded.scenes.empty() || decoded.scenes[0].clips.size() != 1) {
    ADD_FAILURE() << "expected exactly one clip";
    return {};
  }
  return decoded.scenes[0].clips.begin()->second;
}

// Keeps the clip's own order, so comparing the result checks the order of the notes as well as
// their times.
std::vector<double> starts_of(const NoteClip& clip) {
  std::vector<double> starts;
  for (const Note& note : clip.notes) starts.push_back(note.start);
  return starts;
}

TEST(DecodeSequences, NoSequencesGiveNoScenes) {
  const DecodedScenes decoded = decode_ok(pads_at({0, 1}), {});
  EXPECT_TRUE(decoded.scenes.empty());
  EXPECT_EQ(decoded.dropped_notes, 0u);
}

// A single note per sequence: the clip length is the sequence's length merged up to whole beats,
// so a short sequence shows up as repeated notes.
TEST(DecodeSequences, StepLengthAndCountGiveTheClipLength) {
  struct Case {
    const char* label;
    SequenceSettings steps;
    double clip_beats;
    std::vector<double> starts;
  };
  // The length is steps times step length, repeated until it fills whole beats. Six steps of 0.25
  // make 1.5 beats, so two rounds make 3. One step of 0.25 needs four rounds to fill one beat.
  // Twelve steps already make 3 and are not repeated.
  const std::vector<Case> cases = {
      {"defaults: 16 steps of a sixteenth", {}, 4, {0}},
      {"an eighth of a beat per step", {.step_beats = 0.125}, 2, {0}},
      {"one step of 32 beats", {.step_beats = 32, .step_count = 1}, 32, {0}},
      {"1.5 beats repeat twice", {.step_count = 6}, 3, {0, 1.5}},
      {"12 steps make 3 beats", {.step_count = 12}, 3, {0}},
      {"one step repeats to a beat", {.step_count = 1}, 1, {0, 0.25, 0.5, 0.75}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const NoteClip clip = only_clip(decode_ok(pads_at({0}), {sequence(0, 0, 0, {note_at("0")}, c.steps)}));
    EXPECT_DOUBLE_EQ(clip.length, c.clip_beats);
    EXPECT_EQ(starts_of(clip), c.starts);
  }
}

TEST(DecodeSequences, TicksBecomeBeats) {
  struct Case {
    const char* label;
    SequenceSettings steps;
    ParamMap event;
    double start;
    double duration;
  };
  // Beats are ticks / 960 times the step length, or ticks / 960 alone in ticks-per-beat mode. With
  // steps of 0.5, 1920 ticks are two steps, or 1 beat. Without a lentks the note lasts 960 ticks,
  // and a lentks of 0 still lasts one tick, so no note has zero length. Fractions are cut first:
  // 480.9 counts as 480.
  const std::vector<Case> cases = {
      {"a tick is a 960th of a step", {}, {{"strtks", "960"}}, 0.25, 0.25},
      {"ticks per beat: a tick is a 960th of a beat", {.ticks_per_beat = true}, {{"strtks", "960"}}, 1, 1},
      {"a tick follows the step length", {.step_beats = 0.5}, {{"strtks", "1920"}}, 1, 0.5},
      {"lentks 0 lasts one tick", {}, {{"lentks", "0"}}, 0, 0.25 / 960},
      {"lentks sets the duration", {.ticks_per_beat = true}, {{"lentks", "480"}}, 0, 0.5},
      {"fractional ticks truncate", {.ticks_per_beat = true}, {{"strtks", "480.9"}}, 0.5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Copied because the table is constant and the event still needs its type. Where strtks is
    // absent the note starts at 0.
    ParamMap event = c.event;
    event.emplace("type", "note");
    const NoteClip clip = only_clip(decode_ok(pads_at({0}), {sequence(0, 0, 0, {event}, c.steps)}));
    ASSERT_FALSE(clip.notes.empty());
    EXPECT_DOUBLE_EQ(clip.notes[0].start, c.start);
    EXPECT_DOUBLE_EQ(clip.notes[0].duration, c.duration);
  }
}

TEST(DecodeSequences, SwingDelaysOddSixteenths) {
  struct Case {
    double swing;
    const char* strtks;  // step ticks: 960 is a sixteenth
    double start;
  };
  // Sixteenths are taken in pairs of half a beat, and swing is the percentage of the pair at which
  // the second one starts. 66 gives 0.66 * 0.5 = 0.33; the third sixteenth, in the next pair,
  // starts at 0.5 + 0.33 = 0.83. A note that is not on an odd sixteenth stays put. Swing that is
  // not finite counts as 50.
  const std::vector<Case> cases = {
      {66, "960", 0.33},   // odd sixteenth
      {66, "0", 0},        // even
      {66, "1920", 0.5},   // even
      {66, "480", 0.125},  // between sixteenths
      {66, "2880", 0.83},  // third sixteenth
      {40, "960", 0.2},    // swing below 50 pulls notes earlier
      {50, "960", 0.25},
      {NAN, "960", 0.25},  // unreadable swing plays straight
      {INFINITY, "960", 0.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.swing) + " at " + c.strtks);
    const NoteClip clip = only_clip(decode_ok(pads_at({0}), {sequence(0, 0, 0, {note_at(c.strtks)})}, c.swing));
    ASSERT_FALSE(clip.notes.empty());
    // Swing multiplies and adds fractions that a double cannot hold exactly, so a tiny difference
    // is allowed.
    EXPECT_NEAR(clip.notes[0].start, c.start, 1e-12);
  }
}

TEST(DecodeSequences, MissingPitchComesFromTheTargetPad) {
  struct Case {
    const char* label;
    PadSettings pad;
    ParamMap event;
    std::int64_t pitch;
  };
  // A pitch of 0 or below counts as missing. The pad then supplies its root key, except in slice
  // mode, where the answer is 36 whatever the root key says. A given pitch above 127 is not held
  // to the MIDI range here.
  const std::vector<Case> cases = {
      {"the pad's root key", {}, {}, 60},
      {"root key 48", {.root_key = 48}, {}, 48},
      {"slice mode", {.cell_mode = CellMode::slice, .root_key = 48}, {}, 36},
      {"clip mode", {.cell_mode = CellMode::clip, .root_key = 48}, {}, 48},
      {"pitch 0", {.root_key = 50}, {{"pitch", "0"}}, 50},
      {"negative pitch", {.root_key = 50}, {{"pitch", "-7"}}, 50},
      {"pitch given", {.root_key = 50}, {{"pitch", "64"}}, 64},
      {"pitch above 127 stays", {}, {{"pitch", "200"}}, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Pads pads;
    pads[0] = c.pad;
    const NoteClip clip = only_clip(decode_ok(pads, {sequence(0, 0, 0, {note_at("0", c.event)})}));
    ASSERT_FALSE(clip.notes.empty());
    EXPECT_EQ(clip.notes[0].pitch, c.pitch);
  }
}

// An absent velocity becomes 100. Values outside the MIDI range pass through, so whoever writes
// the notes has to expect numbers like 300 or -4.
TEST(DecodeSequences, VelocityComesAsStored) {
  const NoteClip clip = only_clip(decode_ok(
      pads_at({0}),
      {sequence(0, 0, 0, {note_at("0"), note_at("0", {{"velocity", "300"}}), note_at("0", {{"velocity", "-4"}})})}));
  ASSERT_EQ(clip.notes.size(), 3u);
  EXPECT_EQ(clip.notes[0].velocity, 100);
  EXPECT_EQ(clip.notes[1].velocity, 300);
  EXPECT_EQ(clip.notes[2].velocity, -4);
}

TEST(DecodeSequences, EventsFindTheirPadOrAreDropped) {
  struct Case {
    const char* label;
    TestSequence sequence;
    std::vector<PadIndex> played;  // pads that got a clip
    std::uint64_t dropped;
  };
  // A chan of 256 or more names pad chan - 256: 262 is pad 6, and 258 is pad 2, which this preset
  // lacks. The smallest 64-bit value would overflow if 256 were subtracted before checking. Only
  // note events count as dropped, and only in sub-layer 0, so a cc event or a lost note in a
  // variation leaves the count at 0.
  const std::vector<Case> cases = {
      {"own pad", sequence(0, 1, 0, {note_at("0")}), {1}, 0},
      {"empty chan means own pad", sequence(0, 1, 0, {note_at("0", {{"chan", ""}})}), {1}, 0},
      {"chan 256 + n plays pad n", sequence(0, 1, 0, {note_at("0", {{"chan", "262"}})}), {6}, 0},
      {"chan 3 is no pad", sequence(0, 1, 0, {note_at("0", {{"chan", "3"}})}), {}, 1},
      {"chan for a pad not in the preset", sequence(0, 1, 0, {note_at("0", {{"chan", "258"}})}), {}, 1},
      {"extreme chan", sequence(0, 1, 0, {note_at("0", {{"chan", "-9223372036854775808"}})}), {}, 1},
      {"own pad not in the preset", sequence(0, 2, 0, {note_at("0")}), {}, 1},
      {"column 4 has no pad", sequence(0, 4, 0, {note_at("0")}), {}, 1},
      {"column 4 with chan", sequence(0, 4, 0, {note_at("0", {{"chan", "256"}})}), {0}, 0},
      {"not a note", sequence(0, 1, 0, {{{"type", "cc"}, {"chan", "3"}}}), {}, 0},
      {"no type", sequence(0, 1, 0, {{{"strtks", "0"}}}), {}, 0},
      {"dropped in a variation is not counted", sequence(0, 1, 1, {note_at("0", {{"chan", "3"}})}), {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const DecodedScenes decoded = decode_ok(pads_at({0, 1, 6}), {c.sequence});
    std::vector<PadIndex> played;
    for (const SceneClips& scene : decoded.scenes) {
      for (const auto& [pad, clip] : scene.clips) played.push_back(pad);
    }
    EXPECT_EQ(played, c.played);
    EXPECT_EQ(decoded.dropped_notes, c.dropped);
  }
}

TEST(DecodeSequences, SequencesWithoutNotesMakeNoScene) {
  // The cc event is ignored and the note aims at no pad, so the sequence yields nothing to play
  // but still counts one dropped note.
  const DecodedScenes decoded =
      decode_ok(pads_at({0}), {sequence(0, 0, 0, {note_at("0", {{"chan", "3"}}), {{"type", "cc"}}})});
  EXPECT_TRUE(decoded.scenes.empty());
  EXPECT_EQ(decoded.dropped_notes, 1u);
}

TEST(DecodeSequences, VariationsFallBackOnTheMainSequence) {
  const Pads pads = pads_at({0, 1});
  // Sub-layer 2 exists for the first cell alone. Its scene plays that variation on pad 0 and
  // borrows the main sequence for pad 1. No sequence uses sub-layer 1, so there is no "Variation
  // 2".
  const DecodedScenes decoded = decode_ok(pads, {
                                                    sequence(0, 0, 0, {note_at("0")}),
                                                    sequence(0, 0, 2, {note_at("960")}),
                                                    sequence(0, 1, 0, {note_at("1920")}),
                                                });
  ASSERT_EQ(decoded.scenes.size(), 2u);
  EXPECT_EQ(decoded.scenes[0].name, "Main");
  EXPECT_EQ(decoded.scenes[1].name, "Variation 3");
  EXPECT_EQ(starts_of(decoded.scenes[0].clips.at(0)), std::vector<double>{0});
  EXPECT_EQ(starts_of(decoded.scenes[1].clips.at(0)), std::vector<double>{0.25});
  // 1920 ticks are two sixteenths, 0.5 beats: the main sequence of pad 1, reused unchanged.
  EXPECT_EQ(starts_of(decoded.scenes[1].clips.at(1)), std::vector<double>{0.5});
  for (const SceneClips& scene : decoded.scenes) EXPECT_FALSE(scene.no_stop);
}

TEST(DecodeSequences, AVariationWithoutNotesSilencesItsPosition) {
  // The variation at pad 0 has a single note, and that one is dropped. The variation still takes
  // the place of the main sequence, so pad 0 is silent in "Variation 2" instead of falling back.
  const DecodedScenes decoded = decode_ok(pads_at({0, 1}), {
                                                               sequence(0, 0, 0, {note_at("0")}),
                                                               sequence(0, 0, 1, {note_at("0", {{"chan", "3"}})}),
                                                               sequence(0, 1, 0, {note_at("0")}),
                                                           });
  ASSERT_EQ(decoded.scenes.size(), 2u);
  EXPECT_EQ(decoded.scenes[1].name, "Variation 2");
  EXPECT_EQ(decoded.scenes[1].clips.count(0), 0u);
  EXPECT_EQ(decoded.scenes[1].clips.count(1), 1u);
}

// The name shows the sub-layer plus 1. For the largest 64-bit value that sum does not fit a signed
// number, so it has to be formed in a way that does not overflow.
TEST(DecodeSequences, SceneNamesFollowTheSublayer) {
  const std::vector<std::pair<std::int64_t, std::string>> cases = {
      {1, "Variation 2"},
      {-1, "Variation 0"},
      {-5, "Variation -4"},
      {INT64_MAX, "Variation 9223372036854775808"},
  };
  for (const auto& [sublayer, name] : cases) {
    SCOPED_TRACE(name);
    const DecodedScenes decoded = decode_ok(pads_at({0}), {sequence(0, 0, sublayer, {note_at("0")})});
    ASSERT_EQ(decoded.scenes.size(), 1u);
    EXPECT_EQ(decoded.scenes[0].name, name);
  }
}

TEST(DecodeSequences, ALaterSequenceAtTheSameCellReplacesTheEarlier) {
  const NoteClip clip =
      only_clip(decode_ok(pads_at({0}), {sequence(0, 0, 0, {note_at("0")}), sequence(0, 0, 0, {note_at("960")})}));
  // The two are not merged: the start at 0 from the first sequence would otherwise still be here.
  EXPECT_EQ(starts_of(clip), std::vector<double>{0.25});
}

TEST(DecodeSequences, NotesKeepEventOrderWithinASequence) {
  const NoteClip clip =
      only_clip(decode_ok(pads_at({0}), {sequence(0, 0, 0, {note_at("1920"), note_at("0"), note_at("960")})}));
  // The notes are not sorted by time, so anything that needs them in order has to sort them
  // itself.
  EXPECT_EQ(starts_of(clip), (std::vector<double>{0.5, 0, 0.25}));
}

TEST(DecodeSequences, ClipsOfOnePadMergeToTheirCommonLength) {
  // Pad 0's own 4-beat sequence and a 3-beat one at pad 1 aimed at pad 0.
  const DecodedScenes decoded = decode_ok(
      pads_at({0, 1}), {sequence(0, 0, 0, {note_at("0", {{"pitch", "40"}})}),
                        sequence(0, 1, 0, {note_at("960", {{"chan", "256"}, {"pitch", "50"}})}, {.step_count = 12})});
  const NoteClip clip = only_clip(decoded);
  // The common length is the least common multiple of 4 and 3 beats, 12. The first sequence
  // repeats three times and the second four times.
  EXPECT_DOUBLE_EQ(clip.length, 12);
  // Notes are grouped by sequence, with all repeats of the first before those of the second. That
  // is why index 3 below is the first note aimed from pad 1.
  EXPECT_EQ(starts_of(clip), (std::vector<double>{0, 4, 8, 0.25, 3.25, 6.25, 9.25}));
  EXPECT_EQ(clip.notes[0].pitch, 40);
  EXPECT_EQ(clip.notes[3].pitch, 50);
}

TEST(DecodeSequences, HugeTickCountsStayFinite) {
  // Ticks of 1e300 in both directions meet a swing of 1e308, and a product of the two would
  // overflow to infinity. The sequence is a single step of 32 beats, already a whole length, so
  // there are no repeats and exactly two notes.
  const NoteClip clip = only_clip(
      decode_ok(pads_at({0}),
                {sequence(0, 0, 0, {note_at("1e300", {{"lentks", "1e300"}}), note_at("-1e300", {{"lentks", "-1e300"}})},
                          {.step_beats = 32, .step_count = 1})},
                1e308));
  ASSERT_EQ(clip.notes.size(), 2u);
  for (const Note& note : clip.notes) {
    EXPECT_TRUE(std::isfinite(note.start));
    EXPECT_TRUE(std::isfinite(note.duration));
  }
}

TEST(DecodeSequences, PlansBeyondTheLimitsFailNamingTheSequence) {
  struct Case {
    const char* label;
    std::vector<TestSequence> sequences;
    PlanLimits limits;
    std::string error;
  };
  PlanLimits tight;
  // The limit counts 64ths of a beat, so this is 16 beats.
  tight.max_clip_64ths = 64 * 16;
  tight.max_notes = 10;
  tight.max_clips = 2;
  // 24 and 20 steps of 0.25 beats. Each fits within 16 beats, but their least common multiple is
  // 30, so the limit must be checked on the merged length.
  const SequenceSettings six_beats{.step_count = 24}, five_beats{.step_count = 20};
  // The error names the sequence that crossed the limit, not the first one. Three notes repeated
  // four times to fill a beat make 12, above 10, and 6 + 5 notes over two scenes make 11, so notes
  // are counted after repeats and across scenes. The first case asks for 32 * 9e18 beats, more
  // than a 64-bit integer holds, so the product must not wrap around into an accepted length.
  const std::vector<Case> cases = {
      {"one sequence too long",
       {sequence(1, 2, 0, {note_at("0")}, {.step_beats = 32, .step_count = 9'000'000'000'000'000'000})},
       {},
       "sequence at row 1, column 2, sub-layer 0: clip for pad B3 would last 288000000000000000000 beats, "
       "more than 16384 beats"},
      {"common length too long",
       {sequence(0, 0, 0, {note_at("0")}, six_beats), sequence(0, 1, 3, {note_at("0", {{"chan", "256"}})}, five_beats)},
       tight,
       "sequence at row 0, column 1, sub-layer 3: clip for pad A1 would last 30 beats, more than 16 beats"},
      {"too many notes from repeats",
       {sequence(0, 0, 0, {note_at("0"), note_at("0"), note_at("0")}, {.step_count = 1})},
       tight,
       "sequence at row 0, column 0, sub-layer 0: the scenes would hold more than 10 notes"},
      {"too many notes over all scenes",
       {sequence(0, 0, 0, std::vector<ParamMap>(6, note_at("0"))),
        sequence(0, 0, 1, std::vector<ParamMap>(5, note_at("0")))},
       tight,
       "sequence at row 0, column 0, sub-layer 1: the scenes would hold more than 10 notes"},
      {"too many clips",
       {sequence(0, 0, 0, {note_at("0")}), sequence(0, 1, 0, {note_at("0")}), sequence(0, 2, 0, {note_at("0")})},
       tight,
       "sequence at row 0, column 2, sub-layer 0: the scenes would hold more than 2 clips"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Pad 6 has to be present for the case at row 1, column 2. Without it the note would be
    // dropped and no clip planned.
    const auto decoded = decode(pads_at({0, 1, 2, 6}), c.sequences, 50, c.limits);
    ASSERT_FALSE(decoded.has_value());
    EXPECT_EQ(decoded.error(), c.error);
  }
}

TEST(DecodeSequences, PlansAtTheLimitsAreBuilt) {
  // The limits are inclusive and met exactly here. Lengths of 4 and 3 beats merge to 12, the first
  // note repeats three times and the second four, which makes 7 notes in one clip.
  PlanLimits limits;
  limits.max_clip_64ths = 64 * 12;
  limits.max_notes = 7;
  limits.max_clips = 1;
  const auto decoded = decode(
      pads_at({0, 1}),
      {sequence(0, 0, 0, {note_at("0")}), sequence(0, 1, 0, {note_at("0", {{"chan", "256"}})}, {.step_count = 12})}, 50,
      limits);
  ASSERT_TRUE(decoded.has_value()) << decoded.error();
  EXPECT_EQ(only_clip(*decoded).notes.size(), 7u);
}

// Many variations all falling back on main sequences: the plan stops at the clip limit instead
// of building thousands of scenes.
TEST(DecodeSequences, ManyVariationsStopAtTheClipLimit) {
  std::vector<TestSequence> sequences = {sequence(0, 0, 0, {note_at("0")})};
  // The variations are empty and sit at a cell whose pad is not in the preset, yet each sub-layer
  // opens a scene in which the main sequence plays again. That would be 2001 clips, above the
  // default limit of 1024, and the error names the main sequence because its clip is the one being
  // repeated.
  for (std::int64_t sublayer = 1; sublayer <= 2000; ++sublayer) sequences.push_back(sequence(3, 3, sublayer, {}));
  const auto decoded = decode(pads_at({0}), sequences, 50);
  ASSERT_FALSE(decoded.has_value());
  EXPECT_EQ(decoded.error(), "sequence at row 0, column 0, sub-layer 0: the scenes would hold more than 1024 clips");
}

TEST(NotesByKey, OrdersByPitchThenStartKeepingTies) {
  const std::vector<Note> notes = {
      {.start = 1, .pitch = 64},   {.start = 0, .pitch = 60},
      {.start = 0.5, .pitch = 64}, {.start = 0.5, .velocity = 1, .pitch = 64},
      {.start = 0.0, .pitch = 60}, {.start = -0.0, .pitch = 60},
  };
  // The result lists positions in `notes`, not the notes. Among the 60s, -0.0 sorts before 0.0, so
  // 5 comes ahead of 1 and 4; a plain `<` treats the two zeros as equal and would give 1, 4, 5.
  // Notes 2 and 3 tie on pitch and start and keep their order, as velocity plays no part.
  EXPECT_EQ(notes_by_key(notes), (std::vector<std::size_t>{5, 1, 4, 2, 3, 0}));
}

}  // namespace
}  // namespace tessel
