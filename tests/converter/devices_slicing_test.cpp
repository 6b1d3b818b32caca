// The sliced Simpler: start and end from the slice positions, slice times and warping.
#include <gtest/gtest.h>

#include "builder_fixtures.h"
#include "devices/instrument.h"
#include "support/files.h"
#include "support/wav.h"

namespace tessel {
namespace {

using testing::value_at;

class SlicingTest : public ::testing::Test {
 protected:
  std::filesystem::path project = "/Music/Kit Project";
  DeviceTemplates templates = testing::device_templates();
  std::int64_t next_id = 0;  // the pointee ids the built devices take
  MeasuredSamples copied = {{"loop.wav", testing::measured_sample(project / "loop.wav", 1000)},
                            {"four.wav", testing::measured_sample(project / "four.wav", 176400)},
                            {"tone.aif", testing::measured_sample(project / "tone.aif", std::nullopt)}};

  // Builds a slice-mode pad playing `sample` cut at `slices` (ascending, each once, as read).
  Fragment build(const std::string& sample, std::vector<std::int64_t> slices, PadSettings pad = {}) {
    pad.sample = sample;
    pad.cell_mode = CellMode::slice;
    pad.slices = std::move(slices);
    auto device = build_instrument(templates, pad, copied, project, false, next_id);
    EXPECT_TRUE(device) << device.error();
    if (!device || !*device) return {};
    return std::move(**device);
  }

  static Element part_of(const Fragment& device) {
    return find_path(device.root(), "Player/MultiSampleMap/SampleParts/MultiSamplePart");
  }

  static std::vector<std::string> slice_times(Element part) {
    std::vector<std::string> times;
    for (Element point : find_path(part, "ManualSlicePoints").children()) {
      EXPECT_EQ(attribute(point, "Rank"), "0");
      EXPECT_EQ(attribute(point, "NormalizedEnergy"), "1");
      times.push_back(attribute(point, "TimeInSeconds").value_or("<missing>"));
    }
    return times;
  }

  static std::vector<std::string> warp_markers(Element part) {
    std::vector<std::string> markers;
    for (Element marker : find_path(part, "SampleWarpProperties/WarpMarkers").children()) {
      markers.push_back(std::string(marker.attribute("SecTime").value()) + "s=" + marker.attribute("BeatTime").value());
    }
    return markers;
  }
};

TEST_F(SlicingTest, SlicesStartTheSampleAndBecomeTimes) {
  const Fragment device = build("loop.wav", {100, 200, 300});
  const Element part = part_of(device);
  EXPECT_EQ(slice_times(part),
            (std::vector<std::string>{"0.0022675736961451248", "0.0045351473922902496", "0.006802721088435374"}));
  EXPECT_EQ(value_at(part, "SampleStart"), "100");
  EXPECT_EQ(value_at(part, "SampleEnd"), "1000");
  EXPECT_EQ(value_at(part, "SlicingStyle"), "3");
  EXPECT_FALSE(find_path(part, "SlicePoints").first_child());
  EXPECT_EQ(value_at(device.root(), "Globals/PlaybackMode"), "2");
  // No beat count: the warp settings stay as they were, and so do the loop settings.
  EXPECT_EQ(value_at(part, "SampleWarpProperties/IsWarped"), "false");
  EXPECT_EQ(warp_markers(part), (std::vector<std::string>{"0s=0", "0.5s=1"}));
  EXPECT_EQ(value_at(device.root(), "Player/LoopModulators/LoopOn/Manual"), "unset");
  EXPECT_EQ(value_at(part, "SustainLoop/End"), "87752");
}

TEST_F(SlicingTest, WarpsTheWholeSampleToTheBeatCount) {
  const struct {
    const char* name;
    std::string sample;
    std::vector<std::int64_t> slices;
    std::int64_t beat_count;
    std::vector<std::string> markers;
    const char* warped;
    const char* end;
  } cases[] = {
      {"eight beats over four seconds", "four.wav", {22050}, 8, {"0s=0", "4s=8"}, "true", "176400"},
      {"a late first slice does not move the marker",
       "four.wav",
       {44100, 88200},
       8,
       {"0s=0", "4s=8"},
       "true",
       "176400"},
      {"beatcount 0 leaves warping alone", "four.wav", {22050}, 0, {"0s=0", "0.5s=1"}, "false", "176400"},
      {"a negative beatcount counts as not given", "four.wav", {22050}, -8, {"0s=0", "0.5s=1"}, "false", "176400"},
      {"not a WAV: ends after the last slice at 44100 Hz",
       "tone.aif",
       {10, 20},
       2,
       {"0s=0", "0.0004761904761904762s=2"},
       "true",
       "21"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Fragment device = build(c.sample, c.slices, {.beat_count = c.beat_count});
    const Element part = part_of(device);
    EXPECT_EQ(warp_markers(part), c.markers);
    EXPECT_EQ(value_at(part, "SampleWarpProperties/IsWarped"), c.warped);
    EXPECT_EQ(value_at(part, "SampleWarpProperties/WarpMode"), std::string(c.warped) == "true" ? "0" : "4");
    EXPECT_EQ(value_at(part, "SampleEnd"), c.end);
  }
  EXPECT_EQ(slice_times(part_of(build("four.wav", {22050}))), (std::vector<std::string>{"0.5"}));
}

TEST_F(SlicingTest, SliceModeWithoutSlicesIsAPlainSimpler) {
  const Fragment device = build("loop.wav", {}, {.loop_mode = LoopMode::forward, .root_key = 48});
  const Element part = part_of(device);
  EXPECT_EQ(value_at(device.root(), "Globals/PlaybackMode"), "0");
  EXPECT_EQ(value_at(device.root(), "Player/LoopModulators/LoopOn/Manual"), "true");
  EXPECT_EQ(value_at(part, "SustainLoop/Mode"), "1");
  EXPECT_EQ(value_at(part, "RootKey"), "48");
  EXPECT_FALSE(find_path(part, "ManualSlicePoints").first_child());
}

TEST_F(SlicingTest, SlicesOutsideSliceModeAreIgnored) {
  const PadSettings pad{.sample = "loop.wav", .cell_mode = CellMode::sample, .slices = {100}};
  auto device = build_instrument(templates, pad, copied, project, false, next_id);
  ASSERT_TRUE(device && *device);
  EXPECT_EQ(value_at((*device)->root(), "Globals/PlaybackMode"), "0");
  EXPECT_EQ(value_at((*device)->root(), "Player/MultiSampleMap/SampleParts/MultiSamplePart/SlicingStyle"), "0");
}

TEST_F(SlicingTest, ExtremePositionsAndBeatCountsStayFinite) {
  const Fragment device =
      build("tone.aif", {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()},
            {.beat_count = std::numeric_limits<std::int64_t>::max()});
  const Element part = part_of(device);
  EXPECT_EQ(value_at(part, "SampleStart"), "-9223372036854775808");
  EXPECT_EQ(testing::non_finite_values(device.root()), std::vector<std::string>{});
  EXPECT_EQ(warp_markers(part)[1], "209146758205323.72s=9223372036854775808");
}

}  // namespace
}  // namespace tessel
