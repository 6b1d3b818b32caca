// The settings rows: defaults, bounds, conversions to Live's units and the notes they add.
#include "preset/settings.h"

#include <gtest/gtest.h>

#include <limits>

namespace tessel {
namespace {

constexpr PadIndex kA1 = 0;

Pad pad_with(ParamMap params, std::vector<std::int64_t> slices = {}) {
  Pad pad;
  pad.sample = "a.wav";
  pad.slice_points = std::move(slices);
  pad.params = std::move(params);
  return pad;
}

// Returns the settings of a pad with `params` and the lines of the notes reading them made.
std::pair<PadSettings, std::vector<std::string>> read_pad(ParamMap params, std::vector<std::int64_t> slices = {}) {
  ConversionNotes notes;
  PadSettings settings = read_pad_settings(kA1, pad_with(std::move(params), std::move(slices)), notes);
  std::vector<std::string> lines;
  for (const ConversionNote& note : notes) lines.push_back(note_line(note));
  return {std::move(settings), lines};
}

TEST(PadSettings, AbsentSettingsTakeTheirDefaultsWithoutNotes) {
  const auto [s, notes] = read_pad({});
  EXPECT_EQ(s.sample, "a.wav");
  EXPECT_EQ(s.cell_mode, CellMode::sample);
  EXPECT_FALSE(s.multisample());
  EXPECT_EQ(s.root_key, 60);
  EXPECT_EQ(s.sustain, 1);
  EXPECT_NEAR(s.release_ms, 304, 1e-9);
  EXPECT_EQ(s.resonance, 0.5);
  EXPECT_EQ(s.sample_start, 0);
  EXPECT_EQ(s.volume_db, -12);
  EXPECT_EQ(s.pan, 0);
  EXPECT_EQ(s.reverb_send, kMinGain);
  EXPECT_TRUE(notes.empty());
}

TEST(PadSettings, CellModeIsTheWholeText) {
  const struct {
    const char* text;
    CellMode mode;
    bool noted;
  } cases[] = {
      {"0", CellMode::sample, false}, {"1", CellMode::clip, false},    {"2", CellMode::slice, false},
      {" 1", CellMode::sample, true}, {"2.0", CellMode::sample, true}, {"x", CellMode::sample, true},
  };
  for (const auto& c : cases) {
    const auto [s, notes] = read_pad({{"cellmode", c.text}});
    EXPECT_EQ(s.cell_mode, c.mode) << c.text;
    EXPECT_EQ(notes.size(), c.noted ? 1u : 0u) << c.text;
  }
}

TEST(PadSettings, ControlsAreHeldToTheirRangeAndConvertedAndPositionsAreKept) {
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
  EXPECT_EQ(s.pan, 1);
  EXPECT_EQ(s.delay_send, kMinGain);
  EXPECT_EQ(s.reverb_send, 1);
  EXPECT_EQ(s.sustain, 1);
  EXPECT_EQ(s.attack_ms, 1125);
  EXPECT_EQ(s.decay_ms, 38000);
  EXPECT_EQ(s.filter, -1);
  EXPECT_EQ(s.resonance, 0.25);
  EXPECT_EQ(s.sample_start, -100);
  EXPECT_EQ(s.sample_length, std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(s.volume_db, -1'000'012);
  EXPECT_EQ(s.pitch, 64);
  EXPECT_EQ(notes.size(), 5u);  // pan, both sends, sustain and filter
}

TEST(PadSettings, RootKeyBelowOneIsSixty) {
  const std::pair<const char*, std::int64_t> cases[] = {{"0", 60}, {"-5", 60}, {"0.9", 60}, {"1", 1}, {"48", 48}};
  for (const auto& [text, key] : cases) EXPECT_EQ(read_pad({{"rootnote", text}}).first.root_key, key) << text;
}

TEST(PadSettings, SlicesAscendEachOnceAtMostSixtyFour) {
  EXPECT_EQ(read_pad({{"cellmode", "2"}}, {300, 100, 100, 200}).first.slices,
            (std::vector<std::int64_t>{100, 200, 300}));
  std::vector<std::int64_t> many;
  for (std::int64_t i = 70; i > 0; --i) many.push_back(i * 100);
  for (const char* mode : {"2", "0"}) {
    const auto [s, notes] = read_pad({{"cellmode", mode}}, many);
    ASSERT_EQ(s.slices.size(), 64u);
    EXPECT_EQ(s.slices.front(), 100);
    EXPECT_EQ(s.slices.back(), 6400);
    // Only a sliced pad plays its slices, so only there is dropping some worth a note.
    EXPECT_EQ(notes.size(), std::string(mode) == "2" ? 1u : 0u);
  }
}

TEST(PadSettings, ZonesAreReadFromTheAssetsInOrder) {
  Pad pad = pad_with({});
  pad.assets = {{"b.wav", {{"rootnote", "48"}, {"keyrangetop", "54"}}}, {"c.wav", {{"velrangebottom", "100"}}}};
  ConversionNotes notes;
  const PadSettings s = read_pad_settings(kA1, pad, notes);
  ASSERT_EQ(s.zones.size(), 2u);
  EXPECT_TRUE(s.multisample());
  EXPECT_EQ(s.zones[0].sample, "b.wav");
  EXPECT_EQ(s.zones[0].root_note, 48);
  EXPECT_EQ(s.zones[0].key_max, 54);
  EXPECT_EQ(s.zones[1].root_note, 0);
  EXPECT_EQ(s.zones[1].vel_min, 100);
  EXPECT_EQ(s.zones[1].vel_max, 127);
  EXPECT_TRUE(notes.empty());
}

TEST(SequenceSettings, StepLengthCountAndMode) {
  const struct {
    ParamMap params;
    double step_beats;
    std::int64_t step_count;
    bool per_beat;
  } cases[] = {
      {{}, 0.25, 16, false},
      {{{"notesteplen", "12"}, {"notestepcount", "12"}}, 0.125, 12, false},
      {{{"notesteplen", "0"}, {"seqstepmode", "0"}}, 32, 16, true},
      {{{"notesteplen", "14.9"}, {"seqstepmode", "1"}}, 0.0625, 16, false},
      {{{"notesteplen", " 3 "}, {"notestepcount", "0"}}, 4, 1, false},
      {{{"notesteplen", "15"}, {"notestepcount", "-8"}}, 0.25, 1, false},
      {{{"notesteplen", "fast"}}, 0.25, 16, false},
  };
  for (const auto& c : cases) {
    NoteSequence sequence;
    sequence.params = c.params;
    ConversionNotes notes;
    const SequenceSettings s = read_sequence_settings(sequence, notes);
    EXPECT_EQ(s.step_beats, c.step_beats);
    EXPECT_EQ(s.step_count, c.step_count);
    EXPECT_EQ(s.ticks_per_beat, c.per_beat);
  }
}

TEST(SongSettings, TempoAndSwingFallBackAndClamp) {
  struct Case {
    ParamMap globals;
    double tempo, swing;
  };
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
    ConversionNotes notes;
    const SongSettings s = read_song_settings(c.globals, notes);
    EXPECT_EQ(s.tempo, c.tempo);
    EXPECT_EQ(s.swing, c.swing);
  }
}

TEST(SongSettings, DelayCell) {
  ConversionNotes notes;
  const SongSettings none = read_song_settings({}, notes);
  EXPECT_FALSE(none.delay.present);
  EXPECT_EQ(none.delay.time_index, 6);
  EXPECT_TRUE(none.delay.beat_sync);
  EXPECT_TRUE(notes.empty());

  const SongSettings set = read_song_settings({{"delay.feedback", "2000"},
                                               {"delay.delaymustime", "20"},
                                               {"delay.dealybeatsync", "0"},
                                               {"delay.delaypingpong", "1"},
                                               {"delay.filtenable", "1"},
                                               {"delay.cutoff", "-3000"}},
                                              notes);
  EXPECT_TRUE(set.delay.present);
  EXPECT_EQ(set.delay.feedback, 0.95);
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
  for (const auto& c : cases) {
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
