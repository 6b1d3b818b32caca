// The Sampler of a multisample pad: asset selection, automatic and explicit key mapping,
// velocity ranges and assets whose samples are missing.
#include <gtest/gtest.h>

#include "builder_fixtures.h"
#include "devices/instrument.h"
#include "support/files.h"
#include "support/wav.h"

namespace tessel {
namespace {

using testing::value_at;

// One part as written: sample name, root key, key and velocity ranges.
struct Zone {
  std::string name;
  std::string root;
  std::string keys;  // "min-max"
  std::string velocities;
  bool operator==(const Zone&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Zone& z) {
  return out << z.name << " root " << z.root << " keys " << z.keys << " vel " << z.velocities;
}

class SamplerTest : public ::testing::Test {
 protected:
  std::filesystem::path project = "/Music/Kit Project";
  DeviceTemplates templates = testing::device_templates();
  std::int64_t next_id = 0;  // the pointee ids the built devices take
  MeasuredSamples copied;

  SamplerTest() {
    for (const char* name : {"a.wav", "b.wav", "c.wav", "ab.wav"}) {
      copied.emplace(name, testing::measured_sample(project / name, 100));
    }
  }

  // Returns the zones of the device built for `assets`; an empty list when there is no device.
  std::vector<Zone> zones(std::vector<ZoneSettings> assets) {
    const PadSettings pad{.sample = "pad.wav", .zones = std::move(assets), .volume_db = {-6}, .filter = 0.5};
    auto device = build_instrument(templates, pad, copied, project, false, next_id);
    EXPECT_TRUE(device) << device.error();
    std::vector<Zone> out;
    if (!device || !*device) return out;
    const Element root = (*device)->root();
    EXPECT_EQ(std::string(root.name()), "MultiSampler");
    EXPECT_EQ(value_at(root, "VolumeAndPan/Volume/Manual"), "-6");  // the pad's own settings
    EXPECT_EQ(value_at(root, "Filter/IsOn/Manual"), "true");
    EXPECT_EQ(value_at(root, "Player/LoopModulators/LoopOn/Manual"), "unset");
    std::size_t position = 0;
    for (Element part : find_path(root, "Player/MultiSampleMap/SampleParts").children()) {
      EXPECT_EQ(attribute(part, "Id"), std::to_string(position++));
      EXPECT_EQ(value_at(part, "KeyRange/CrossfadeMin"), value_at(part, "KeyRange/Min"));
      EXPECT_EQ(value_at(part, "VelocityRange/CrossfadeMax"), value_at(part, "VelocityRange/Max"));
      out.push_back({value_at(part, "Name"), value_at(part, "RootKey"),
                     value_at(part, "KeyRange/Min") + "-" + value_at(part, "KeyRange/Max"),
                     value_at(part, "VelocityRange/Min") + "-" + value_at(part, "VelocityRange/Max")});
    }
    return out;
  }
};

TEST_F(SamplerTest, AutomaticMappingSortsBySampleName) {
  EXPECT_EQ(
      zones({{.sample = "c.wav"}, {.sample = "a.wav"}, {.sample = "b.wav"}}),
      (std::vector<Zone>{{"a", "36", "0-36", "1-127"}, {"b", "37", "37-37", "1-127"}, {"c", "38", "38-127", "1-127"}}));
  EXPECT_EQ(zones({{.sample = "b.wav", .key_min = 50}}), (std::vector<Zone>{{"b", "36", "0-127", "1-127"}}));
  // A name that is a prefix of another sorts first.
  EXPECT_EQ(zones({{.sample = "ab.wav"}, {.sample = "a.wav"}}),
            (std::vector<Zone>{{"a", "36", "0-36", "1-127"}, {"ab", "37", "37-127", "1-127"}}));
}

TEST_F(SamplerTest, MissingSamplesUseUpTheirPosition) {
  EXPECT_EQ(zones({{.sample = "b.wav"}, {.sample = "a-gone.wav"}, {.sample = "c.wav"}}),
            (std::vector<Zone>{{"b", "37", "37-37", "1-127"}, {"c", "38", "38-127", "1-127"}}));
}

TEST_F(SamplerTest, ExplicitMappingWhenAnyAssetHasARootNote) {
  EXPECT_EQ(
      zones({{.sample = "a.wav", .root_note = 60, .key_min = 55, .key_max = 65},
             {.sample = "b.wav"},
             {.sample = "c.wav", .root_note = -4, .key_min = -10, .key_max = 300}}),
      (std::vector<Zone>{{"a", "60", "55-65", "1-127"}, {"b", "0", "0-127", "1-127"}, {"c", "-4", "0-127", "1-127"}}));
}

TEST_F(SamplerTest, VelocitySelectionAndClamps) {
  const ZoneSettings inverted{.sample = "b.wav", .vel_min = 100, .vel_max = 50};
  EXPECT_EQ(zones({{.sample = "a.wav", .vel_min = 0, .vel_max = 200}, inverted}),
            (std::vector<Zone>{{"a", "36", "0-127", "1-127"}}));
  EXPECT_EQ(zones({inverted, {.sample = "c.wav", .vel_min = 90, .vel_max = -3}}),
            (std::vector<Zone>{{"b", "36", "0-36", "100-50"}, {"c", "37", "37-127", "90-1"}}));
}

TEST_F(SamplerTest, NoDeviceWhenNoAssetSampleWasCopied) {
  const PadSettings pad{.sample = "a.wav", .zones = {{.sample = "gone.wav"}, {.sample = "also-gone.wav"}}};
  auto device = build_instrument(templates, pad, copied, project, false, next_id);
  ASSERT_TRUE(device) << device.error();
  EXPECT_FALSE(*device);
  EXPECT_EQ(next_id, 0) << "a device left out takes no pointee ids";
}

TEST_F(SamplerTest, AnAssetErrorEndsTheInstrument) {
  copied.emplace("broken.wav", testing::unmeasurable_sample(project / "broken.wav", "broken.wav: unreadable"));
  const PadSettings pad{.sample = "a.wav", .zones = {{.sample = "a.wav"}, {.sample = "broken.wav"}}};
  auto device = build_instrument(templates, pad, copied, project, false, next_id);
  EXPECT_EQ(device.error(), "broken.wav: unreadable");
}

}  // namespace
}  // namespace tessel
