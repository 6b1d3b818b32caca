#include "preset/settings.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

Pad pad_with(ParamMap params) {
  Pad pad;
  pad.params = std::move(params);
  return pad;
}

TEST(PadSettings, AbsentSettingsTakeTheirDefaults) {
  const PadSettings s = read_pad_settings(Pad{});
  EXPECT_EQ(s.cell_mode, CellMode::sample);
  EXPECT_FALSE(s.multisample);
  EXPECT_EQ(s.root_key, 60);
  EXPECT_EQ(s.sustain, 1000);
  EXPECT_EQ(s.release, 200);
  EXPECT_EQ(s.resonance, 500);
  EXPECT_EQ(s.sample_start, 0);
  EXPECT_EQ(s.gain, 0);
}

TEST(PadSettings, CellModeIsTheWholeText) {
  const std::pair<const char*, CellMode> cases[] = {
      {"0", CellMode::sample}, {"1", CellMode::clip}, {"2", CellMode::slice},
      {" 1", CellMode::sample}, {"2.0", CellMode::sample}, {"x", CellMode::sample},
  };
  for (const auto& [text, mode] : cases) {
    EXPECT_EQ(read_pad_settings(pad_with({{"cellmode", text}})).cell_mode, mode) << text;
  }
}

TEST(PadSettings, ControlsAreHeldToTheirRangeAndPositionsAreKept) {
  const PadSettings s = read_pad_settings(pad_with({{"panpos", "5000"}, {"fx1send", "-3"}, {"fx2send", "1e9"},
                                                    {"envsus", "1200"}, {"envattack", "-1"},
                                                    {"dualfilcutoff", "-5000"}, {"res", "9999"},
                                                    {"samstart", "-100"}, {"samlen", "1e400"},
                                                    {"gaindb", "-1e9"}}));
  EXPECT_EQ(s.pan, 1000);
  EXPECT_EQ(s.delay_send, 0);
  EXPECT_EQ(s.reverb_send, 1000);
  EXPECT_EQ(s.sustain, 1000);
  EXPECT_EQ(s.attack, 0);
  EXPECT_EQ(s.filter, -1000);
  EXPECT_EQ(s.resonance, 1000);
  EXPECT_EQ(s.sample_start, -100);
  EXPECT_EQ(s.sample_length, std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(s.gain, -1'000'000'000);
}

TEST(PadSettings, RootKeyBelowOneIsSixty) {
  const std::pair<const char*, std::int64_t> cases[] = {{"0", 60}, {"-5", 60}, {"0.9", 60}, {"1", 1}, {"48", 48}};
  for (const auto& [text, key] : cases) {
    EXPECT_EQ(read_pad_settings(pad_with({{"rootnote", text}})).root_key, key) << text;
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
      {{{"globtempo", "5"}, {"swing", "500"}}, 20, 100},
      {{{"globtempo", "5000"}}, 999, 50},
  };
  for (const Case& c : cases) {
    const SongSettings s = read_song_settings(c.globals);
    EXPECT_EQ(s.tempo, c.tempo);
    EXPECT_EQ(s.swing, c.swing);
  }
}

TEST(SongSettings, DelayCell) {
  const SongSettings none = read_song_settings({});
  EXPECT_FALSE(none.delay.present);
  EXPECT_EQ(none.delay.time_index, 6);
  EXPECT_TRUE(none.delay.beat_sync);

  const SongSettings set = read_song_settings({{"delay.feedback", "2000"}, {"delay.delaymustime", "20"},
                                               {"delay.dealybeatsync", "0"}, {"delay.delaypingpong", "1"},
                                               {"delay.filtenable", "1"}, {"delay.cutoff", "-3000"}});
  EXPECT_TRUE(set.delay.present);
  EXPECT_EQ(set.delay.feedback, 1000);
  EXPECT_EQ(set.delay.time_index, 11);
  EXPECT_FALSE(set.delay.beat_sync);
  EXPECT_TRUE(set.delay.ping_pong);
  EXPECT_TRUE(set.delay.filter_on);
  EXPECT_EQ(set.delay.cutoff, -1000);
}

}  // namespace
}  // namespace tessel
