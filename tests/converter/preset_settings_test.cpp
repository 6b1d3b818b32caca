// The settings rows: defaults, bounds, conversions to Live's units and the notes they add.
#include "preset/settings.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "support/described.h"

namespace tessel {
namespace {

// The notes write pad index 0 as "A1", so the expected lines below open with that prefix.
constexpr PadIndex kA1 = 0;

// Builds a pad whose sample is "a.wav" unless a test changes it, with the given attributes and
// slice points. Both arguments are taken by value and moved in, so a caller can hand over a
// temporary or keep its own copy.
Pad pad_with(ParamMap params, std::vector<std::int64_t> slices = {}) {
  Pad pad;
  pad.sample = "a.wav";
  pad.slice_points = std::move(slices);
  pad.params = std::move(params);
  return pad;
}

// Renders the notes as text, so the tests pin the wording and the order in which the notes were
// added.
std::vector<std::string> lines_of(const ConversionNotes& notes) {
  std::vector<std::string> lines;
  for (const ConversionNote& note : notes) lines.push_back(note_line(note));
  return lines;
}

// Returns the settings of a pad with `params` and the lines of the notes reading them made.
std::pair<PadSettings, std::vector<std::string>> read_pad(ParamMap params, std::vector<std::int64_t> slices = {}) {
  ConversionNotes notes;
  // The reader appends to `notes` while it builds the settings, so the lines may be rendered only
  // after this statement has finished.
  PadSettings settings = read_pad_settings(kA1, pad_with(std::move(params), std::move(slices)), notes);
  return {std::move(settings), lines_of(notes)};
}

// A row can be read only as its own kind: a whole setting is no flag, a real one no whole number.
template <class Row>
concept ReadsAsFlag = requires(const RowReader& reader, const Row& row) {
  // The call is checked for being well formed and is not run. If `flag` takes no such row, the
  // concept is false instead of stopping the build, which is what lets the asserts below test the
  // negative cases.
  reader.flag(row);
};
template <class Row>
concept ReadsAsWhole = requires(const RowReader& reader, const Row& row) {
  reader.whole(row);
};
template <class Row>
concept ReadsAsChoice = requires(const RowReader& reader, const Row& row) {
  reader.choice(row);
};
// These fail at compile time: an overload loosened to accept another kind of row, or an implicit
// conversion between rows, stops the build here.
static_assert(ReadsAsFlag<FlagRow> && !ReadsAsFlag<RealRow> && !ReadsAsFlag<WholeRow> &&
              !ReadsAsFlag<ChoiceRow<CellMode>>);
static_assert(ReadsAsWhole<WholeRow> && !ReadsAsWhole<RealRow> && !ReadsAsWhole<FlagRow> &&
              !ReadsAsWhole<ChoiceRow<LoopMode>>);
static_assert(ReadsAsChoice<ChoiceRow<LoopMode>> && !ReadsAsChoice<WholeRow> && !ReadsAsChoice<FlagRow>);
// A choice row reads as the enum it names.
static_assert(std::is_same_v<decltype(std::declval<RowReader>().choice(kCellMode)), CellMode>);
// A second choice row with a different enum shows that the return type follows the row and is not
// one fixed type.
static_assert(std::is_same_v<decltype(std::declval<RowReader>().choice(kLoopMode)), LoopMode>);

// Every row of setting_rows.def: a number's default lies within its bounds, in the preset's unit
// and in Live's, and reads back as itself; a choice's default is one of its positions; a flag is
// turned by exactly one text.
TEST(SettingRows, EveryDefaultLiesWithinItsBounds) {
  std::vector<std::string_view> names;
  // The generic lambda is instantiated once for each row type, so the `if constexpr` below can use
  // members that exist on one kind alone, such as `on_when` on flags or `choices` on choice rows.
  visit_setting_rows([&](const auto& row) {
    SCOPED_TRACE(std::string(row.name));
    names.push_back(row.name);
    // The kind is read from the row's type: a parameter is no constant expression for every compiler.
    using Row = std::remove_cvref_t<decltype(row)>;
    if constexpr (Row::kind == SettingKind::flag) {
      // Comparing two booleans for inequality is an exclusive or: it fails when both texts are set
      // and also when neither is.
      EXPECT_NE(row.on_when.empty(), row.off_when.empty()) << "turned by exactly one text";
    } else {
      EXPECT_GE(row.fallback, row.min);
      EXPECT_LE(row.fallback, row.max);
      // With `above_min` the lower bound itself is not allowed, so a default equal to `min` would
      // pass the check above and has to be caught here.
      if (row.above_min) {
        EXPECT_GT(row.fallback, row.min);
      }
      // The unset value is the one that stands for "not set". If it equalled the fallback, telling
      // the two apart would mean nothing.
      if (row.unset) {
        EXPECT_NE(*row.unset, row.fallback);
      }
      EXPECT_GE(row.live_default(), row.live_min);
      EXPECT_LE(row.live_default(), row.live_max);
      EXPECT_LE(row.min, row.max);
      EXPECT_LE(row.live_min, row.live_max);
      // The round trip through the whole-number form must lose nothing. A default of 60 comes back
      // as 60, while one with a fraction could not equal its own whole value.
      EXPECT_EQ(row.fallback, static_cast<double>(row.whole_default())) << "a default the preset can store";
      if constexpr (Row::kind == SettingKind::choice) {
        // Again an exclusive or: a choice row has either a list of texts or a way to decode a
        // number. Cell mode is matched by text and loop mode by number, as their tests below show.
        EXPECT_NE(row.choices.empty(), row.numbered == nullptr) << "read by its texts or by its number";
        if (!row.choices.empty()) {
          // The fallback of a row with texts is a position in that list, so with three texts it
          // may be 0, 1 or 2. A fallback of 3 would index past the end.
          EXPECT_LT(row.fallback, static_cast<double>(row.choices.size()));
        }
      }
    }
  });
  // Guards against a visitor that visits nothing, in which case none of the checks above would run
  // and the test would still pass.
  EXPECT_FALSE(names.empty());
}

// The typed settings start from their rows: reading elements without attributes gives them.
TEST(SettingRows, EmptyElementsReadAsTheDefaultSettings) {
  // One collector serves all four readers, so the single check at the end shows that none of them
  // adds a note for an absent attribute.
  ConversionNotes notes;
  EXPECT_EQ(read_pad_settings(kA1, Pad{}, notes), PadSettings{});
  EXPECT_EQ(read_zone_settings(kA1, Asset{}, notes), ZoneSettings{});
  EXPECT_EQ(read_song_settings({}, notes), SongSettings{});
  // These settings are compared field by field. The three fields are the ones that the attributes
  // notesteplen, notestepcount and seqstepmode set.
  const SequenceSettings read = read_sequence_settings(NoteSequence{}, notes);
  const SequenceSettings fresh;
  EXPECT_EQ(read.step_beats, fresh.step_beats);
  EXPECT_EQ(read.step_count, fresh.step_count);
  EXPECT_EQ(read.ticks_per_beat, fresh.ticks_per_beat);
  EXPECT_EQ(lines_of(notes), std::vector<std::string>{});
}

TEST(PadSettings, AbsentSettingsTakeTheirDefaultsWithoutNotes) {
  const auto [s, notes] = read_pad({});
  EXPECT_EQ(s.sample, "a.wav");
  EXPECT_EQ(s.cell_mode, CellMode::sample);
  EXPECT_FALSE(s.multisample());
  EXPECT_EQ(s.root_key, 60);
  EXPECT_EQ(s.sustain, 1);
  // The release comes out of a conversion that may round, so it gets a tolerance; the other
  // defaults here must match exactly.
  EXPECT_NEAR(s.release_ms, 304, 1e-9);
  EXPECT_EQ(s.resonance, 0.5);
  EXPECT_EQ(s.sample_start, 0);
  // An absent gain reads like a gain of 0, which is -12 dB in Live and not 0 dB.
  EXPECT_EQ(s.volume_db, FlooredValue{-12});
  EXPECT_EQ(s.pan, 0);
  // A send of 0 does not become a gain of 0: the lowest value it converts to is `kMinGain`.
  EXPECT_EQ(s.reverb_send, kMinGain);
  EXPECT_TRUE(notes.empty());
}

// One text of a choice setting, the enum it reads as and the notes reading it makes.
template <class Choice>
struct ChoiceCase {
  const char* text;
  Choice value;
  // Empty by default, so a case that reads without a note can leave it out.
  std::vector<std::string> notes = {};
};

// Reads a pad whose `attribute` is each case's text and checks the pad's `field`.
template <class Choice>
void expect_choices(const char* attribute, Choice PadSettings::*field,
                    std::initializer_list<ChoiceCase<Choice>> cases) {
  for (const ChoiceCase<Choice>& c : cases) {
    SCOPED_TRACE(std::string(attribute) + "=\"" + c.text + "\"");
    const auto [s, notes] = read_pad({{attribute, c.text}});
    // The pointer to member and the expected value share the type `Choice`, so a table of loop
    // modes cannot be checked against the cell mode by mistake.
    EXPECT_EQ(s.*field, c.value);
    EXPECT_EQ(notes, c.notes);
  }
}

// The text has to match exactly. " 1" and "2.0" would be valid if they were read as numbers, but
// here they fall back to position 0 with a note. The loop mode below is more lenient.
TEST(PadSettings, CellModeIsTheWholeText) {
  expect_choices<CellMode>(
      "cellmode", &PadSettings::cell_mode,
      {
          {"0", CellMode::sample},
          {"1", CellMode::clip},
          {"2", CellMode::slice},
          {" 1", CellMode::sample, {R"(A1: cell mode " 1" is not a value the Blackbox writes; taken as 0)"}},
          {"2.0", CellMode::sample, {R"(A1: cell mode "2.0" is not a value the Blackbox writes; taken as 0)"}},
          {"x", CellMode::sample, {R"(A1: cell mode "x" is not a value the Blackbox writes; taken as 0)"}},
      });
}

// loopmodes is read as a whole number and decoded once: 0 off, 1 forward, 2 and up back and
// forth, below 0 a mode of its own (no loop, no one-shot).
TEST(PadSettings, LoopModeIsDecodedFromItsNumber) {
  // " 1.9 " is trimmed and cut to 1, so it plays forward. Numbers outside 0 to 2 still decode to a
  // mode and make no note; only text that is no number falls back to 0 with one.
  expect_choices<LoopMode>(
      "loopmodes", &PadSettings::loop_mode,
      {
          {"0", LoopMode::off},
          {"1", LoopMode::forward},
          {" 1.9 ", LoopMode::forward},
          {"2", LoopMode::back_and_forth},
          {"7", LoopMode::back_and_forth},
          {"-1", LoopMode::unknown},
          {"x", LoopMode::off, {R"(A1: loop mode "x" is not a value the Blackbox writes; taken as 0)"}},
      });
}

TEST(PadSettings, ControlsAreHeldToTheirRangeAndConvertedAndPositionsAreKept) {
  // Controls such as pan, sends and filter are held to their range and noted, while positions such
  // as the sample start pass through unchanged and silently. The inputs mix both kinds to show
  // that one does not affect the other.
  const auto [s, notes] = read_pad({{"panpos", "5000"},
                                    {"fx1send", "-3"},
                                    {"fx2send", "1e9"},
                                    {"envsus", "1200"},
                                    {"envattack", "500"},
                                    {"envdecay", "1000"},
                                    {"dualfilcutoff", "-5000"},
                                    {"res", "250"},
                                    {"samstart", "-100"},
                                    {"samlen", "1e400"},
                                    {"gaindb", "-1e9"},
                                    {"pitch", "64.7"}});
  // 5000 is first held to 1000 and then divided by 1000, giving 1. The note reports the bound in
  // the preset's unit, not in Live's.
  EXPECT_EQ(s.pan, 1);
  EXPECT_EQ(s.delay_send, kMinGain);
  EXPECT_EQ(s.reverb_send, 1);
  EXPECT_EQ(s.sustain, 1);
  EXPECT_EQ(s.attack_ms, 1125);
  EXPECT_EQ(s.decay_ms, 38000);
  EXPECT_EQ(s.filter, -1);
  EXPECT_EQ(s.resonance, 0.25);
  // A negative start is a position, so it stays -100 and makes no note.
  EXPECT_EQ(s.sample_start, -100);
  // 1e400 is beyond what a double can hold. The length saturates at the largest 64-bit value
  // instead of failing or wrapping, and does so without a note.
  EXPECT_EQ(s.sample_length, std::numeric_limits<std::int64_t>::max());
  // The gain counts thousandths of a decibel from -12 dB: -1e9 / 1000 - 12 = -1,000,012. This
  // member holds the level before the floor is applied.
  EXPECT_EQ(s.volume_db.value, -1'000'012);
  EXPECT_EQ(s.pitch, 64);
  // The order is the reader's, not that of the attributes above: the reverb note comes before the
  // delay note although fx1send, the delay, is listed first.
  EXPECT_EQ(notes, (std::vector<std::string>{
                       "A1: pan 5000 is above 1000; set to 1000",
                       "A1: reverb send 1000000000 is above 1000; set to 1000",
                       "A1: delay send -3 is below 0; set to 0",
                       "A1: sustain 1200 is above 1000; set to 1000",
                       "A1: filter -5000 is below -1000; set to -1000",
                   }));
}

// The gain row's floor is the instrument's: a clip plays the level as read, so the note is left
// to the instrument, which adds it once it is built.
TEST(PadSettings, GainIsHeldToItsRowsBoundsTheFloorByTheInstrument) {
  const struct {
    const char* gain;
    double value;
    double floored;
    // Carries no "A1: " prefix, unlike the lines in `notes`, because it is kept inside the value
    // and has not been added to the pad's notes.
    const char* floor_note;
    std::vector<std::string> notes;
  } cases[] = {
      {"0", -12, -12, "", {}},
      {"48000", 36, 36, "", {}},
      {"60000", 36, 36, "", {"A1: gain +48 dB is above Live's +36 dB; set to +36 dB"}},
      {"-24000", -36, -36, "", {}},
      {"-30000", -42, -36, "gain -42 dB is below Live's -36 dB; set to -36 dB", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gain);
    const auto [s, notes] = read_pad({{"gaindb", c.gain}});
    // Compares the level, the floored level and the pending note together. For "-30000" the level
    // is -30 - 12 = -42 dB and the floored one -36 dB, whereas "60000" gives +48 dB and is cut to
    // +36 dB straight away. "-24000" lands exactly on the floor and makes no note.
    EXPECT_EQ(s.volume_db, (FlooredValue{c.value, c.floored, c.floor_note}));
    EXPECT_EQ(notes, c.notes);
  }
}

// "0.9" is cut to 0 before the check and so behaves like "0": 60 without a note. "-5" does get a
// note, and goes to 60 rather than to the bound it broke. There is no upper limit at this stage,
// so 200 stays.
TEST(PadSettings, RootKeyBelowOneIsSixty) {
  const struct {
    const char* text;
    std::int64_t key;
    std::vector<std::string> notes;
  } cases[] = {
      {"0", 60, {}},  // the Blackbox's "no root key"
      {"0.9", 60, {}},
      {"-5", 60, {"A1: root key -5 is below 0; set to 60"}},
      {"x", 60, {R"(A1: root key "x" is not a value the Blackbox writes; taken as 60)"}},
      {"1", 1, {}},
      {"48", 48, {}},
      {"200", 200, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto [s, notes] = read_pad({{"rootnote", c.text}});
    EXPECT_EQ(s.root_key, c.key);
    EXPECT_EQ(notes, c.notes);
  }
}

TEST(PadSettings, SlicesAscendEachOnceAtMostSixtyFour) {
  // The duplicate 100 is dropped and the rest sorted.
  EXPECT_EQ(read_pad({{"cellmode", "2"}}, {300, 100, 100, 200}).first.slices,
            (std::vector<std::int64_t>{100, 200, 300}));
  std::vector<std::int64_t> many;
  // Descending on purpose: 7000, 6900 down to 100. Sorting has to come before the cut to 64, which
  // then leaves 100 to 6400. Cutting first would leave 700 to 7000.
  for (std::int64_t i = 70; i > 0; --i) many.push_back(i * 100);
  // Only a sliced pad plays its slices, so only there is dropping some worth a note.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"2", {"A1: 70 slices; Simpler takes the first 64"}},
      {"0", {}},
  };
  for (const auto& [mode, expected_notes] : cases) {
    SCOPED_TRACE(mode);
    // The slices are cut to 64 in both modes; the mode decides only whether a note is made. `many`
    // is copied into the call, so each round starts from all 70.
    const auto [s, notes] = read_pad({{"cellmode", mode}}, many);
    ASSERT_EQ(s.slices.size(), 64u);
    EXPECT_EQ(s.slices.front(), 100);
    EXPECT_EQ(s.slices.back(), 6400);
    EXPECT_EQ(notes, expected_notes);
  }
}

TEST(PadSettings, ZonesAreReadFromTheAssetsInOrder) {
  Pad pad = pad_with({});
  pad.assets = {{"b.wav", {{"rootnote", "48"}, {"keyrangetop", "54"}}}, {"c.wav", {{"velrangebottom", "100"}}}};
  ConversionNotes notes;
  const PadSettings s = read_pad_settings(kA1, pad, notes);
  // Stops the test on a wrong count, because the lines below index the zones.
  ASSERT_EQ(s.zones.size(), 2u);
  // The pad has no cellmode attribute; having zones is enough here to make it a multisample.
  EXPECT_TRUE(s.multisample());
  EXPECT_EQ(s.zones[0].sample, "b.wav");
  EXPECT_EQ(s.zones[0].root_note, 48);
  EXPECT_EQ(s.zones[0].key_max, 54);
  // A zone without a root note keeps 0, unlike the pad's own root key, which would become 60.
  EXPECT_EQ(s.zones[1].root_note, 0);
  EXPECT_EQ(s.zones[1].vel_min, 100);
  EXPECT_EQ(s.zones[1].vel_max, 127);
  EXPECT_TRUE(notes.empty());
}

TEST(SequenceSettings, StepLengthCountAndMode) {
  const struct {
    ParamMap params;
    // notesteplen is a position in a list of lengths: 0 is 32 beats, 3 is 4, 12 is 0.125 and 14 is
    // 0.0625. A position past the end takes the default of 0.25 beats, not the nearest length.
    double step_beats;
    // Unlike the step length, a count below 1 is held to its bound of 1 and does not return to the
    // default of 16.
    std::int64_t step_count;
    // Set by the text "0" of seqstepmode. Both "1" and an absent attribute leave it off.
    bool per_beat;
    std::vector<std::string> notes;
  } cases[] = {
      {{}, 0.25, 16, false, {}},
      {{{"notesteplen", "12"}, {"notestepcount", "12"}}, 0.125, 12, false, {}},
      {{{"notesteplen", "0"}, {"seqstepmode", "0"}}, 32, 16, true, {}},
      {{{"notesteplen", "14.9"}, {"seqstepmode", "1"}}, 0.0625, 16, false, {}},
      {{{"notesteplen", " 3 "}, {"notestepcount", "0"}}, 4, 1, false, {"step count 0 is below 1; set to 1"}},
      {{{"notesteplen", "15"}, {"notestepcount", "-8"}},
       0.25,
       1,
       false,
       {"step length 15 is above 14; set to 0.25 beats", "step count -8 is below 1; set to 1"}},
      {{{"notesteplen", "fast"}},
       0.25,
       16,
       false,
       {R"(step length "fast" is not a value the Blackbox writes; taken as 0.25 beats)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::described(c.params));
    NoteSequence sequence;
    sequence.params = c.params;
    ConversionNotes notes;
    const SequenceSettings s = read_sequence_settings(sequence, notes);
    EXPECT_EQ(s.step_beats, c.step_beats);
    EXPECT_EQ(s.step_count, c.step_count);
    EXPECT_EQ(s.ticks_per_beat, c.per_beat);
    EXPECT_EQ(lines_of(notes), c.notes);
  }
}

TEST(SongSettings, TempoAndSwingFallBackAndClamp) {
  struct Case {
    ParamMap globals;
    double tempo, swing;
  };
  // Out of range and unreadable are treated differently. A tempo of 5 is held to 20 and one of
  // 5000 to 999, but 0, negative, overflowing or untrimmed text gives the default 120. Swing has 0
  // as a real bound, so -5 becomes 0, while "nan" gives 50.
  const Case cases[] = {
      {{}, 120, 50},
      {{{"globtempo", "128.5"}, {"swing", "66"}}, 128.5, 66},
      {{{"globtempo", " 128"}}, 120, 50},  // real text is read untrimmed
      {{{"globtempo", "1e400"}, {"swing", "nan"}}, 120, 50},
      {{{"globtempo", "-5"}, {"swing", "-5"}}, 120, 0},
      {{{"globtempo", "0"}}, 120, 50},
      {{{"globtempo", "5"}, {"swing", "500"}}, 20, 100},
      {{{"globtempo", "5000"}}, 999, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::described(c.globals));
    ConversionNotes notes;
    const SongSettings s = read_song_settings(c.globals, notes);
    EXPECT_EQ(s.tempo, c.tempo);
    EXPECT_EQ(s.swing, c.swing);
  }
}

TEST(SongSettings, DelayCell) {
  ConversionNotes notes;
  const SongSettings none = read_song_settings({}, notes);
  // The cell counts as present once delay attributes are given. Its other fields hold usable
  // defaults even when it is absent.
  EXPECT_FALSE(none.delay.present);
  EXPECT_EQ(none.delay.time_index, 6);
  EXPECT_TRUE(none.delay.beat_sync);
  EXPECT_TRUE(notes.empty());

  // The spelling "dealybeatsync" is the key that is read. Under another spelling the value would
  // not be found and `beat_sync` would stay at its default of true.
  const SongSettings set = read_song_settings({{"delay.feedback", "2000"},
                                               {"delay.delaymustime", "20"},
                                               {"delay.dealybeatsync", "0"},
                                               {"delay.delaypingpong", "1"},
                                               {"delay.filtenable", "1"},
                                               {"delay.cutoff", "-3000"}},
                                              notes);
  EXPECT_TRUE(set.delay.present);
  // Feedback is in thousandths but stops at 0.95, so 2000 and even 990 end there.
  EXPECT_EQ(set.delay.feedback, 0.95);
  // 20 is held to the last position, 11.
  EXPECT_EQ(set.delay.time_index, 11);
  EXPECT_FALSE(set.delay.beat_sync);
  EXPECT_TRUE(set.delay.ping_pong);
  EXPECT_TRUE(set.delay.filter_on);
  EXPECT_EQ(set.delay.cutoff, -1);
}

TEST(SongSettings, DelayTextsReadByTheirRows) {
  const struct {
    ParamMap globals;
    double feedback;
    bool ping_pong;
    std::int64_t time_index;
    double cutoff;
  } cases[] = {
      {{{"delay.feedback", "990"}, {"delay.delaypingpong", "true"}}, 0.95, false, 6, 0},
      {{{"delay.feedback", "-100"}, {"delay.delaypingpong", "2"}, {"delay.delaymustime", "-4"}}, 0, false, 0, 0},
      {{{"delay.feedback", "1e300"}, {"delay.delaymustime", "6.9"}}, 0.95, false, 6, 0},
      {{{"delay.feedback", "x"}, {"delay.delaypingpong", " 1"}, {"delay.cutoff", "-5000"}}, 0, false, 6, -1},
      {{{"delay.feedback", "500"}, {"delay.delaypingpong", "1"}, {"delay.cutoff", "250"}}, 0.5, true, 6, 0.25},
  };
  // The ping-pong flag turns on for exactly "1": "true", "2" and " 1" all leave it off. The time
  // index is cut to a whole number, so "6.9" is 6, and -4 is held to 0. Unreadable feedback gives
  // 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::described(c.globals));
    ConversionNotes notes;
    const DelaySettings d = read_song_settings(c.globals, notes).delay;
    EXPECT_EQ(d.feedback, c.feedback);
    EXPECT_EQ(d.ping_pong, c.ping_pong);
    EXPECT_EQ(d.time_index, c.time_index);
    EXPECT_EQ(d.cutoff, c.cutoff);
  }
}

}  // namespace
}  // namespace tessel
