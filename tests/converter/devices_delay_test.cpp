// The Delay return: feedback, ping-pong, the delay time table (synced or free) and the filter band.
#include <gtest/gtest.h>

#include <cmath>

#include "builder_fixtures.h"
#include "devices/delay.h"

namespace tessel {
namespace {

using testing::value_at;

constexpr const char* kParameters[] = {"Feedback",
                                       "DelayLine_PingPong",
                                       "DelayLine_Link",
                                       "Filter_On",
                                       "Filter_Frequency",
                                       "Filter_Bandwidth",
                                       "DelayLine_SyncL",
                                       "DelayLine_SyncR",
                                       "DelayLine_SyncedSixteenthL",
                                       "DelayLine_SyncedSixteenthR",
                                       "DelayLine_OffsetL",
                                       "DelayLine_OffsetR",
                                       "DelayLine_TimeL",
                                       "DelayLine_TimeR",
                                       "DelayLine_SimpleDelayTimeL",
                                       "DelayLine_SimpleDelayTimeR"};

// A Delay device whose every parameter starts at "template".
Fragment delay_device() {
  std::string xml = "<Delay>";
  for (const char* name : kParameters) {
    // Feedback carries the range its macro is scaled by, as in Live's Delay.
    const std::string range = name == std::string_view("Feedback")
                                  ? "<MidiControllerRange><Min Value='0'/><Max Value='0.95'/></MidiControllerRange>"
                                  : "";
    xml += std::string("<") + name + "><Manual Value='template'/>" + range + "</" + name + ">";
  }
  return testing::parse_pattern(xml + "</Delay>", {Pattern::delay});
}

std::string manual(const Fragment& delay, const std::string& name) { return value_at(delay.root(), name + "/Manual"); }

Fragment applied(const DelaySettings& settings, double tempo = 120) {
  Fragment delay = delay_device();
  apply_delay(delay.root(), settings, tempo);
  return delay;
}

TEST(Delay, FeedbackPingPongAndLink) {
  const struct {
    DelaySettings settings;
    const char* feedback;
    const char* ping_pong;
  } cases[] = {
      {{.feedback = 0.5, .ping_pong = true}, "0.5", "true"},
      {{.feedback = 0.95, .ping_pong = false}, "0.95", "false"},
      {{.feedback = 0}, "0", "false"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "feedback " << c.settings.feedback << ", ping-pong " << c.settings.ping_pong);
    const Fragment delay = applied(c.settings);
    EXPECT_EQ(manual(delay, "Feedback"), c.feedback);
    EXPECT_EQ(manual(delay, "DelayLine_PingPong"), c.ping_pong);
    EXPECT_EQ(manual(delay, "DelayLine_Link"), "true");
  }
}

TEST(Delay, TimeTableSyncedOrFree) {
  const struct {
    std::int64_t index;
    const char* step;  // nullptr: free time
    const char* offset_or_seconds;
    const char* milliseconds;
  } cases[] = {
      {0, nullptr, "0.03125", "31.25"},          {1, nullptr, "0.0625", "62.5"}, {2, "0", "0", nullptr},
      {3, "0", "0.33333333333333326", nullptr},  {4, "1", "-0.25", nullptr},     {5, "1", "0", nullptr},
      {6, "2", "-0.11111111111111116", nullptr}, {7, "2", "0", nullptr},         {8, "3", "0", nullptr},
      {9, "4", "0.06666666666666665", nullptr},  {10, "6", "0", nullptr},        {11, "7", "0", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    const Fragment delay = applied({.time_index = c.index});
    for (const std::string side : {"L", "R"}) {
      SCOPED_TRACE(side);
      EXPECT_EQ(manual(delay, "DelayLine_Sync" + side), c.step ? "true" : "false");
      if (c.step) {
        EXPECT_EQ(manual(delay, "DelayLine_SyncedSixteenth" + side), c.step);
        EXPECT_EQ(manual(delay, "DelayLine_Offset" + side), c.offset_or_seconds);
        EXPECT_EQ(manual(delay, "DelayLine_Time" + side), "template");
      } else {
        EXPECT_EQ(manual(delay, "DelayLine_Time" + side), c.offset_or_seconds);
        EXPECT_EQ(manual(delay, "DelayLine_SimpleDelayTime" + side), c.milliseconds);
        EXPECT_EQ(manual(delay, "DelayLine_SyncedSixteenth" + side), "template");
      }
    }
  }
}

TEST(Delay, FreeTimeFollowsTheTempo) {
  const Fragment delay = applied({.beat_sync = true, .time_index = 1}, 90);
  EXPECT_EQ(manual(delay, "DelayLine_TimeR"), "0.08333333333333333");
  EXPECT_EQ(manual(delay, "DelayLine_SimpleDelayTimeR"), "83.33333333333333");
}

TEST(Delay, UnusableTempoCountsAs120) {
  for (const double tempo : {0.0, -90.0, std::nan(""), HUGE_VAL}) {
    const Fragment delay = applied({.time_index = 0}, tempo);
    EXPECT_EQ(manual(delay, "DelayLine_TimeL"), "0.03125") << tempo;
  }
}

TEST(Delay, UnsyncedPresetKeepsTheDeviceTime) {
  const Fragment delay = applied({.beat_sync = false, .time_index = 0});
  for (const char* name : kParameters) {
    if (std::string_view(name).starts_with("DelayLine_") && name != std::string_view("DelayLine_PingPong") &&
        name != std::string_view("DelayLine_Link")) {
      EXPECT_EQ(manual(delay, name), "template") << name;
    }
  }
}

TEST(Delay, FilterBand) {
  const struct {
    double cutoff;
    bool enable;
    const char* on;
    double frequency;  // < 0: left as it was
    double octaves;
  } cases[] = {
      {-0.5, true, "true", 112.46826503806982, 4.9828921423310435},
      {0.5, true, "true", 3556.558820077846, 4.9828921423310435},
      {1, true, "true", 18000, 0.5},
      {-1, true, "true", 50, 0.5},
      {-0.1, true, "true", 447.7442277136679, 8.969205856195877},
      {-0.01, true, "true", 610.9842226431027, 9},
      {0, true, "false", -1, -1},
      {-0.5, false, "false", -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cutoff);
    const Fragment delay = applied({.cutoff = c.cutoff, .filter_on = c.enable});
    EXPECT_EQ(manual(delay, "Filter_On"), c.on);
    if (c.frequency < 0) {
      EXPECT_EQ(manual(delay, "Filter_Frequency"), "template");
      EXPECT_EQ(manual(delay, "Filter_Bandwidth"), "template");
    } else {
      EXPECT_NEAR(std::stod(manual(delay, "Filter_Frequency")), c.frequency, 1e-6);
      EXPECT_NEAR(std::stod(manual(delay, "Filter_Bandwidth")), c.octaves, 1e-9);
    }
  }
}

}  // namespace
}  // namespace tessel
