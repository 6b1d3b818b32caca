// The plain Simpler and what every instrument shape shares: sample parts, transpose, volume,
// filter, envelope, and the one-shot length.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "builder_fixtures.h"
#include "devices/instrument.h"
#include "devices/sample_part.h"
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

  // Returns the settings of a pad playing kick.wav.
  static PadSettings kick(PadSettings pad = {}) {
    pad.sample = "kick.wav";
    return pad;
  }

  // Returns the built device; fails the test when there is none.
  Fragment build(const PadSettings& pad, bool one_shot = false) {
    auto device = build_instrument(templates, pad, copied, project, one_shot, next_id);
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
    std::int64_t root_key;
    const char* written;
  } cases[] = {{60, "60"}, {1, "1"}, {200, "200"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.root_key);
    const Fragment device = build(kick({.root_key = c.root_key}));
    EXPECT_EQ(std::string(device.root().name()), "OriginalSimpler");
    EXPECT_EQ(attribute(device.root(), "Id"), "0");
    const Element part = first_part(device);
    ASSERT_TRUE(part);
    EXPECT_EQ(value_at(part, "RootKey"), c.written);
    EXPECT_EQ(attribute(part, "Id"), "0");
    EXPECT_EQ(std::string(part.first_attribute().name()), "Id");  // keeps its place
    EXPECT_FALSE(part.next_sibling());
  }
}

TEST_F(SimplerTest, PlainSimplerLoop) {
  const struct {
    const char* name;
    PadSettings pad;
    const char* loop_on;
    const char* mode;
    const char* start;
    const char* end;
  } cases[] = {
      {"no loop leaves the sustain loop alone", {.loop_start = 5, .loop_end = 9}, "false", "0", "0", "87752"},
      {"forward loop", {.loop_mode = LoopMode::forward, .loop_start = 100, .loop_end = 900}, "true", "1", "100", "900"},
      {"back and forth", {.loop_mode = LoopMode::back_and_forth, .loop_start = 7}, "true", "2", "7", "87752"},
      {"loop end 0 keeps the template's end",
       {.loop_mode = LoopMode::back_and_forth, .loop_end = 0},
       "true",
       "2",
       "0",
       "87752"},
      {"a mode the Blackbox does not write",
       {.loop_mode = LoopMode::unknown, .loop_start = 5},
       "false",
       "0",
       "0",
       "87752"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Fragment device = build(kick(c.pad));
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
    PadSettings pad;
    const char* key;
    const char* fine;
    const char* volume;
  } cases[] = {
      {{}, "0", "0", "-12"},
      {{.pitch = 1500, .volume_db = {0}}, "2", "-50", "0"},
      {{.pitch = -12345, .volume_db = {-11.5}}, "-12", "-34.5", "-11.5"},
      {{.volume_db = {36}}, "0", "0", "36"},
      {{.volume_db = {-42, -36}}, "0", "0", "-36"},  // as the gain row floors it
      {{.pitch = kMin}, "-9223372036854776", "0", "-12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "pitch " << c.pad.pitch << ", volume " << c.pad.volume_db.value << " dB");
    const Fragment device = build(kick(c.pad));
    EXPECT_EQ(value_at(device.root(), "Pitch/TransposeKey/Manual"), c.key);
    EXPECT_EQ(value_at(device.root(), "Pitch/TransposeFine/Manual"), c.fine);
    EXPECT_EQ(value_at(device.root(), "VolumeAndPan/Volume/Manual"), c.volume);
  }
}

TEST_F(SimplerTest, FilterSweep) {
  const std::string filter = "Filter/Slot/Value/SimplerFilter/";
  const struct {
    double position;
    double res;
    const char* type;
    double frequency;
    const char* resonance;
  } cases[] = {
      {-1, 0.5, "0", 30, "0.5"},  // 20 Hz, held at 30
      {-0.5, 1, "0", 632.4555320336759, "1"},
      {0.5, 1, "1", 632.4555320336759, "1"},
      {1, 0, "1", 20000, "0"},
      {0.2, 0.25, "1", 79.62143411069945, "0.25"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    const Fragment device = build(kick({.filter = c.position, .resonance = c.res}));
    EXPECT_EQ(value_at(device.root(), "Filter/IsOn/Manual"), "true");
    EXPECT_EQ(value_at(device.root(), filter + "Type/Manual"), c.type);
    EXPECT_NEAR(std::stod(value_at(device.root(), filter + "Freq/Manual")), c.frequency, 1e-3);
    EXPECT_EQ(value_at(device.root(), filter + "Res/Manual"), c.resonance);
  }
}

TEST_F(SimplerTest, FilterAtCentreOnlySwitchesOff) {
  {
    const Fragment device = build(kick({.filter = 0, .resonance = 0.9}));
    EXPECT_EQ(value_at(device.root(), "Filter/IsOn/Manual"), "false");
    EXPECT_EQ(value_at(device.root(), "Filter/Slot/Value/SimplerFilter/Type/Manual"), "0");
    EXPECT_EQ(value_at(device.root(), "Filter/Slot/Value/SimplerFilter/Freq/Manual"), "22000");
    EXPECT_EQ(value_at(device.root(), "Filter/Slot/Value/SimplerFilter/Res/Manual"), "0");
  }
}

TEST_F(SimplerTest, ClassicEnvelope) {
  const std::string env = "VolumeAndPan/Envelope/";
  const struct {
    PadSettings pad;
    const char* attack;
    const char* decay;
    const char* sustain;
    double release;
  } cases[] = {
      {{}, "0.1", "1", "1", 304},
      {{.attack_ms = 9000, .decay_ms = 38000, .sustain = 0, .release_ms = 38000},
       "9000",
       "38000",
       "0.0003162277571",
       38000},  // Live's shortest and quietest
      {{.attack_ms = 0.05, .decay_ms = 0.5, .sustain = 0.25, .release_ms = 0}, "0.1", "1", "0.25", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "attack " << c.pad.attack_ms << " ms, sustain " << c.pad.sustain);
    const Fragment device = build(kick(c.pad));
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
    double attack_ms;
    const char* fade_in;
  } cases[] = {{0, "0"}, {1125, "1125"}, {9000, "2000"}};  // the fade-in lasts at most 2 s
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attack_ms);
    const Fragment device = build(kick({.attack_ms = c.attack_ms}), /*one_shot=*/true);
    const Element d = device.root();
    EXPECT_EQ(value_at(d, "Globals/PlaybackMode"), "1");
    EXPECT_EQ(value_at(d, "VolumeAndPan/OneShotEnvelope/SustainMode/Manual"), "0");
    EXPECT_EQ(value_at(d, "VolumeAndPan/OneShotEnvelope/FadeInTime/Manual"), c.fade_in);
    EXPECT_EQ(value_at(d, "VolumeAndPan/Envelope/AttackTime/Manual"), "0.5");
    EXPECT_EQ(value_at(d, "VolumeAndPan/Envelope/ReleaseTime/Manual"), "50");
  }
}

TEST_F(SimplerTest, NoDeviceWithoutTheSample) {
  auto device = build_instrument(templates, PadSettings{.sample = "gone.wav"}, copied, project, false, next_id);
  ASSERT_TRUE(device) << device.error();
  EXPECT_FALSE(*device);
  EXPECT_EQ(next_id, 0) << "a device left out takes no pointee ids";
}

TEST_F(SimplerTest, EachDeviceTakesTheNextPointeeIds) {
  for (const char* expected : {"0", "1"}) {
    SCOPED_TRACE(std::string("the device whose id is ") + expected);
    const Fragment device = build(kick());
    EXPECT_EQ(attribute(find_path(device.root(), "Pitch/TransposeKey/AutomationTarget"), "Id"), expected);
  }
  EXPECT_EQ(next_id, 2);
}

TEST_F(SimplerTest, ErrorsEndTheBuild) {
  copied.emplace("missing.wav", testing::unmeasurable_sample(project / "Samples/missing.wav", "missing.wav: gone"));
  auto unreadable = build_instrument(templates, PadSettings{.sample = "missing.wav"}, copied, project, false, next_id);
  EXPECT_EQ(unreadable.error(), "missing.wav: gone");

  auto outside = build_instrument(templates, kick(), copied, "/Music/Other", false, next_id);
  EXPECT_EQ(outside.error(), "sample outside the project");
}

}  // namespace
}  // namespace tessel
