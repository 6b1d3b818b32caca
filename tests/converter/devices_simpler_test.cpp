// The plain Simpler and what every instrument shape shares: sample parts, transpose, volume,
// filter, envelope, and the one-shot length.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "devices/instrument.h"
#include "devices/sample_part.h"
#include "builder_fixtures.h"
#include "support/files.h"
#include "support/wav.h"

namespace tessel {
namespace {

using testing::value_at;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

class SimplerTest : public ::testing::Test {
 protected:
  std::filesystem::path project = "/Music/Kit Project";
  MeasuredSample wav = testing::measured_sample(project / "Samples/kick.wav", 88200);
  MeasuredSample not_wav = testing::measured_sample(project / "Samples/tone.aif", std::nullopt);
  DeviceTemplates templates = testing::device_templates();
  std::int64_t next_id = 0;  // the pointee ids the built devices take
  MeasuredSamples copied = {{"kick.wav", wav}, {"tone.aif", not_wav}};

  // Returns the built device; fails the test when there is none.
  Fragment build(const Pad& pad, bool one_shot = false) {
    auto device = build_instrument(templates, pad, read_pad_settings(pad), copied, project, one_shot, next_id);
    EXPECT_TRUE(device) << device.error();
    if (!device || !*device) {
      ADD_FAILURE() << "no device";
      return {};
    }
    return std::move(**device);
  }

  static Element first_part(const Fragment& device) {
    return find_path(device.root(), "Player/MultiSampleMap/SampleParts/MultiSamplePart");
  }
};

TEST_F(SimplerTest, SamplePartStartEndAndDefaultDuration) {
  const struct {
    const char* name;
    bool measurable;
    std::int64_t start, length;
    const char* end;
    const char* duration;
  } cases[] = {
      {"to the end of a WAV", true, 1000, 0, "88200", "88200"},
      {"to the end of an unmeasurable file", false, 1000, 0, "0", "0"},
      {"explicit length on a WAV", true, 1000, 500, "1500", "88200"},
      {"explicit length on an unmeasurable file", false, 1000, 500, "1500", "1500"},
      {"end held at the integer limit", true, kMax - 5, 10, "9223372036854775807", "88200"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SampleZone zone;
    zone.sample_start = c.start;
    zone.sample_length = c.length;
    auto built = build_sample_part(templates.sample_part.root(), c.measurable ? wav : not_wav, project, zone);
    ASSERT_TRUE(built) << built.error();
    const Element part = built->part.root();
    EXPECT_EQ(value_at(part, "SampleStart"), std::to_string(c.start));
    EXPECT_EQ(value_at(part, "SampleEnd"), c.end);
    EXPECT_EQ(value_at(part, "SampleRef/DefaultDuration"), c.duration);
    EXPECT_EQ(built->sample_rate, 44100u);
  }
}

TEST_F(SimplerTest, SamplePartClampsRangesButNotTheRootKey) {
  const SampleZone zone{.key_min = -5, .key_max = 300, .vel_min = 0, .vel_max = 200, .root_key = 200};
  auto built = build_sample_part(templates.sample_part.root(), wav, project, zone);
  ASSERT_TRUE(built) << built.error();
  const Element part = built->part.root();
  EXPECT_EQ(value_at(part, "Name"), "kick");
  EXPECT_EQ(value_at(part, "RootKey"), "200");
  for (const char* range : {"KeyRange", "VelocityRange"}) {
    SCOPED_TRACE(range);
    const std::string r(range);
    EXPECT_EQ(value_at(part, r + "/Min"), "0");
    EXPECT_EQ(value_at(part, r + "/Max"), "127");
    EXPECT_EQ(value_at(part, r + "/CrossfadeMin"), "0");
    EXPECT_EQ(value_at(part, r + "/CrossfadeMax"), "127");
  }
  EXPECT_FALSE(find_path(part, "SlicePoints").first_child());
  EXPECT_EQ(value_at(part, "SampleRef/FileRef/RelativePath"), "Samples/kick.wav");
  // The template itself stays as it was.
  EXPECT_EQ(value_at(templates.sample_part.root(), "RootKey"), "1");
  EXPECT_TRUE(find_path(templates.sample_part.root(), "SlicePoints").first_child());
}

TEST_F(SimplerTest, PlainSimplerRootKeyAndIds) {
  const struct {
    const char* rootnote;
    const char* root_key;
  } cases[] = {{nullptr, "60"}, {"0", "60"}, {"-3", "60"}, {"0.9", "60"}, {"1", "1"}, {"200", "200"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rootnote ? c.rootnote : "absent");
    ParamMap params;
    if (c.rootnote) params["rootnote"] = c.rootnote;
    const Fragment device = build(testing::pad_with("kick.wav", params));
    EXPECT_EQ(std::string(device.root().name()), "OriginalSimpler");
    EXPECT_EQ(attribute(device.root(), "Id"), "0");
    const Element part = first_part(device);
    ASSERT_TRUE(part);
    EXPECT_EQ(value_at(part, "RootKey"), c.root_key);
    EXPECT_EQ(attribute(part, "Id"), "0");
    EXPECT_EQ(std::string(part.first_attribute().name()), "Id");  // keeps its place
    EXPECT_FALSE(part.next_sibling());
  }
}

TEST_F(SimplerTest, PlainSimplerLoop) {
  const struct {
    const char* name;
    ParamMap params;
    const char* loop_on;
    const char* mode;
    const char* start;
    const char* end;
  } cases[] = {
      {"no loop leaves the sustain loop alone", {{"loopstart", "5"}, {"loopend", "9"}}, "false", "0", "0", "87752"},
      {"forward loop", {{"loopmodes", "1"}, {"loopstart", "100"}, {"loopend", "900"}}, "true", "1", "100", "900"},
      {"mode held at 2", {{"loopmodes", "5"}, {"loopstart", "7"}}, "true", "2", "7", "87752"},
      {"loop end 0 keeps the template's end", {{"loopmodes", "2"}, {"loopend", "0"}}, "true", "2", "0", "87752"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Fragment device = build(testing::pad_with("kick.wav", c.params));
    EXPECT_EQ(value_at(device.root(), "Player/LoopModulators/LoopOn/Manual"), c.loop_on);
    const Element part = first_part(device);
    EXPECT_EQ(value_at(part, "SustainLoop/Mode"), c.mode);
    EXPECT_EQ(value_at(part, "SustainLoop/Start"), c.start);
    EXPECT_EQ(value_at(part, "SustainLoop/End"), c.end);
    EXPECT_EQ(value_at(part, "ReleaseLoop/Mode"), "3");
  }
}

TEST_F(SimplerTest, TransposeAndVolume) {
  const struct {
    ParamMap params;
    const char* key;
    const char* fine;
    const char* volume;
  } cases[] = {
      {{}, "0", "0", "-12"},
      {{{"pitch", "1500"}, {"gaindb", "12000"}}, "2", "-50", "0"},
      {{{"pitch", "-12345"}, {"gaindb", "500"}}, "-12", "-34.5", "-11.5"},
      {{{"gaindb", "60000"}}, "0", "0", "36"},
      {{{"gaindb", "-30000"}}, "0", "0", "-36"},
      {{{"gaindb", "1e300"}, {"pitch", "-1e300"}}, "-9223372036854776", "0", "36"},
  };
  for (const auto& c : cases) {
    const Fragment device = build(testing::pad_with("kick.wav", c.params));
    EXPECT_EQ(value_at(device.root(), "Pitch/TransposeKey/Manual"), c.key);
    EXPECT_EQ(value_at(device.root(), "Pitch/TransposeFine/Manual"), c.fine);
    EXPECT_EQ(value_at(device.root(), "VolumeAndPan/Volume/Manual"), c.volume);
  }
}

TEST_F(SimplerTest, FilterSweep) {
  const std::string filter = "Filter/Slot/Value/SimplerFilter/";
  const struct {
    const char* cutoff;
    const char* res;
    const char* type;
    double frequency;
    const char* resonance;
  } cases[] = {
      {"-1000", nullptr, "0", 30, "0.5"},  // 20 Hz, held at 30
      {"-5000", "0", "0", 30, "0"},
      {"-500", "1000", "0", 632.4555320336759, "1"},
      {"500", "2000", "1", 632.4555320336759, "1"},
      {"1000", "-7", "1", 20000, "0"},
      {"200", "250", "1", 79.62143411069945, "0.25"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cutoff);
    ParamMap params{{"dualfilcutoff", c.cutoff}};
    if (c.res) params["res"] = c.res;
    const Fragment device = build(testing::pad_with("kick.wav", params));
    EXPECT_EQ(value_at(device.root(), "Filter/IsOn/Manual"), "true");
    EXPECT_EQ(value_at(device.root(), filter + "Type/Manual"), c.type);
    EXPECT_NEAR(std::stod(value_at(device.root(), filter + "Freq/Manual")), c.frequency, 1e-3);
    EXPECT_EQ(value_at(device.root(), filter + "Res/Manual"), c.resonance);
  }
}

TEST_F(SimplerTest, FilterAtCentreOnlySwitchesOff) {
  for (const char* cutoff : {"0", "0.9", "-0.9", "word"}) {
    SCOPED_TRACE(cutoff);
    const Fragment device = build(testing::pad_with("kick.wav", {{"dualfilcutoff", cutoff}, {"res", "900"}}));
    EXPECT_EQ(value_at(device.root(), "Filter/IsOn/Manual"), "false");
    EXPECT_EQ(value_at(device.root(), "Filter/Slot/Value/SimplerFilter/Type/Manual"), "0");
    EXPECT_EQ(value_at(device.root(), "Filter/Slot/Value/SimplerFilter/Freq/Manual"), "22000");
    EXPECT_EQ(value_at(device.root(), "Filter/Slot/Value/SimplerFilter/Res/Manual"), "0");
  }
}

TEST_F(SimplerTest, ClassicEnvelope) {
  const std::string env = "VolumeAndPan/Envelope/";
  const struct {
    ParamMap params;
    const char* attack;
    const char* decay;
    const char* sustain;
    double release;
  } cases[] = {
      {{}, "0.1", "1", "1", 304},
      {{{"envattack", "1000"}, {"envdecay", "1000"}, {"envsus", "0"}, {"envrel", "1000"}}, "9000", "38000",
       "0.0003162277571", 38000},
      {{{"envattack", "5000"}, {"envdecay", "-5"}, {"envsus", "2000"}, {"envrel", "0"}}, "9000", "1", "1", 1},
      {{{"envattack", "500"}, {"envdecay", "500"}, {"envsus", "250"}}, "1125", "4750", "0.25", 304},
  };
  for (const auto& c : cases) {
    const Fragment device = build(testing::pad_with("kick.wav", c.params));
    const Element d = device.root();
    EXPECT_EQ(value_at(d, env + "AttackTime/Manual"), c.attack);
    EXPECT_EQ(value_at(d, env + "DecayTime/Manual"), c.decay);
    EXPECT_EQ(value_at(d, env + "SustainLevel/Manual"), c.sustain);
    EXPECT_NEAR(std::stod(value_at(d, env + "ReleaseTime/Manual")), c.release, 1e-9);
    EXPECT_EQ(value_at(d, "Globals/PlaybackMode"), "0");
    EXPECT_EQ(value_at(d, "VolumeAndPan/OneShotEnvelope/FadeInTime/Manual"), "7");
  }
}

TEST_F(SimplerTest, OneShotEnvelopeLeavesTheClassicOneAlone) {
  const struct {
    const char* attack;
    const char* fade_in;
  } cases[] = {{"0", "0"}, {"500", "1125"}, {"1000", "2000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attack);
    const Fragment device = build(testing::pad_with("kick.wav", {{"envattack", c.attack}}), /*one_shot=*/true);
    const Element d = device.root();
    EXPECT_EQ(value_at(d, "Globals/PlaybackMode"), "1");
    EXPECT_EQ(value_at(d, "VolumeAndPan/OneShotEnvelope/SustainMode/Manual"), "0");
    EXPECT_EQ(value_at(d, "VolumeAndPan/OneShotEnvelope/FadeInTime/Manual"), c.fade_in);
    EXPECT_EQ(value_at(d, "VolumeAndPan/Envelope/AttackTime/Manual"), "0.5");
    EXPECT_EQ(value_at(d, "VolumeAndPan/Envelope/ReleaseTime/Manual"), "50");
  }
}

TEST_F(SimplerTest, NoDeviceWithoutTheSample) {
  const Pad gone = testing::pad_with("gone.wav");
  auto device = build_instrument(templates, gone, read_pad_settings(gone), copied, project, false, next_id);
  ASSERT_TRUE(device) << device.error();
  EXPECT_FALSE(*device);
  EXPECT_EQ(next_id, 0) << "a device left out takes no pointee ids";
}

TEST_F(SimplerTest, EachDeviceTakesTheNextPointeeIds) {
  const Pad kick = testing::pad_with("kick.wav");
  for (const char* expected : {"0", "1"}) {
    const Fragment device = build(kick);
    EXPECT_EQ(attribute(find_path(device.root(), "Pitch/TransposeKey/AutomationTarget"), "Id"), expected);
  }
  EXPECT_EQ(next_id, 2);
}

TEST_F(SimplerTest, ErrorsEndTheBuild) {
  copied.emplace("missing.wav", testing::unmeasurable_sample(project / "Samples/missing.wav", "missing.wav: gone"));
  const Pad missing = testing::pad_with("missing.wav");
  auto unreadable = build_instrument(templates, missing, read_pad_settings(missing), copied, project, false, next_id);
  EXPECT_EQ(unreadable.error(), "missing.wav: gone");

  const Pad kick = testing::pad_with("kick.wav");
  auto outside = build_instrument(templates, kick, read_pad_settings(kick), copied, "/Music/Other", false, next_id);
  EXPECT_EQ(outside.error(), "sample outside the project");
}

}  // namespace
}  // namespace tessel
