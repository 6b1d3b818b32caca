// The plain Simpler and what every instrument shape shares: sample parts, transpose, volume,
// filter, envelope, and the one-shot length.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "devices/instrument.h"
#include "devices/sample_part.h"
#include "liveset/one_shot.h"
#include "instruments_fixtures.h"
#include "support/files.h"
#include "support/wav.h"

namespace tessel {
namespace {

using testing::value_at;

// The largest start and length a zone can hold, used below to push start plus length past the
// limit.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// GoogleTest makes a new fixture for each test, so a test may replace templates or entries of
// `copied` without affecting another. The members are initialised in the order they are declared,
// and that order matters: project needs folder, the two sample files need project, and copied
// needs both files.
class SimplerTest : public ::testing::Test {
 protected:
  testing::TempDir folder;
  std::filesystem::path project = folder / "Kit Project";
  // 88200 frames at 44100 Hz, which is two seconds. The sample part tests expect this frame count
  // as the end and the default duration.
  std::filesystem::path wav = testing::write_wav(project / "Samples/kick.wav", 44100, 88200);
  // The content is no RIFF file, so its frames cannot be counted. It stands for samples that are
  // copied but have no known length.
  std::filesystem::path not_wav = testing::write_file(project / "Samples/tone.aif", "FORM....AIFF");
  DeviceTemplates templates = testing::device_templates();
  // Maps the name a pad uses for its sample to the path of the copy inside the project.
  CopiedSamples copied = {{"kick.wav", wav}, {"tone.aif", not_wav}};

  // Returns the built device; fails the test when there is none.
  Fragment build(const Pad& pad, bool one_shot = false) {
    // The result has two layers: an error when the build failed, and an empty optional when it
    // succeeded without making a device. Tests that expect either of these call build_instrument
    // themselves, since this helper treats both as failures.
    auto device = build_instrument(templates, pad, read_pad_settings(pad), copied, project, one_shot);
    EXPECT_TRUE(device) << device.error();
    // ASSERT macros return void and cannot be used in a function that returns a Fragment, so the
    // failure is recorded by hand and an empty fragment is returned.
    if (!device || !*device) {
      ADD_FAILURE() << "no device";
      return {};
    }
    // The first star opens the result, the second the optional inside it.
    return std::move(**device);
  }

  static Element first_part(const Fragment& device) {
    return find_path(device.root(), "Player/MultiSampleMap/SampleParts/MultiSamplePart");
  }
};

// With a length, the end is start plus length: 1000 + 500 = 1500. With length 0 it is the file's
// frame count, or 0 when that is unknown. The default duration is the whole file's 88200 frames
// whatever the zone says, and falls back to the end when the file cannot be measured. In the last
// case kMax - 5 + 10 would overflow by 5, so the end stops at kMax.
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
    // Holds for the unmeasurable file too, so 44100 is also the rate used when none can be read.
    EXPECT_EQ(built->sample_rate, 44100u);
  }
}

TEST_F(SimplerTest, SamplePartClampsRangesButNotTheRootKey) {
  // Both ends of the key range and the top of the velocity range lie outside 0 to 127 and are
  // pulled in. The root key of 200 is out of range as well but must come through unchanged.
  const SampleZone zone{.key_min = -5, .key_max = 300, .vel_min = 0, .vel_max = 200, .root_key = 200};
  auto built = build_sample_part(templates.sample_part.root(), wav, project, zone);
  ASSERT_TRUE(built) << built.error();
  const Element part = built->part.root();
  EXPECT_EQ(value_at(part, "Name"), "kick");
  EXPECT_EQ(value_at(part, "RootKey"), "200");
  for (const char* range : {"KeyRange", "VelocityRange"}) {
    SCOPED_TRACE(range);
    const std::string r(range);
    // The crossfade bounds take the same limited values as the range itself, so no fade zone is
    // left at either edge.
    EXPECT_EQ(value_at(part, r + "/Min"), "0");
    EXPECT_EQ(value_at(part, r + "/Max"), "127");
    EXPECT_EQ(value_at(part, r + "/CrossfadeMin"), "0");
    EXPECT_EQ(value_at(part, r + "/CrossfadeMax"), "127");
  }
  // The template does hold a slice point, as the last check of this test shows, so the build has
  // to clear it.
  EXPECT_FALSE(find_path(part, "SlicePoints").first_child());
  EXPECT_EQ(value_at(part, "SampleRef/FileRef/RelativePath"), "Samples/kick.wav");
  // The template itself stays as it was.
  EXPECT_EQ(value_at(templates.sample_part.root(), "RootKey"), "1");
  EXPECT_TRUE(find_path(templates.sample_part.root(), "SlicePoints").first_child());
}

// The root note is cut to a whole number first, and a result below 1 means 60. So 0.9 becomes 0
// and then 60, while 1 is the lowest note kept. There is no upper limit: 200 passes through.
TEST_F(SimplerTest, PlainSimplerRootKeyAndIds) {
  const struct {
    const char* rootnote;
    const char* root_key;
  } cases[] = {{nullptr, "60"}, {"0", "60"}, {"-3", "60"}, {"0.9", "60"}, {"1", "1"}, {"200", "200"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rootnote ? c.rootnote : "absent");
    ParamMap params;
    // Absent means no entry at all in the map, which must give the same key as a note of 0.
    if (c.rootnote) params["rootnote"] = c.rootnote;
    const Fragment device = build(testing::pad_with("kick.wav", params));
    EXPECT_EQ(std::string(device.root().name()), "OriginalSimpler");
    EXPECT_EQ(attribute(device.root(), "Id"), "0");
    const Element part = first_part(device);
    ASSERT_TRUE(part);
    EXPECT_EQ(value_at(part, "RootKey"), c.root_key);
    EXPECT_EQ(attribute(part, "Id"), "0");
    EXPECT_EQ(std::string(part.first_attribute().name()), "Id");  // keeps its place
    // A plain Simpler holds exactly one part.
    EXPECT_FALSE(part.next_sibling());
  }
}

// With no loop mode the start and end are ignored, even when given. A mode above 2 is held at 2.
// An end that is absent or 0 leaves the template's 87752 in place, so a loop can have its own
// start and still run to the template's end.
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
    // The pad's loop goes into the sustain loop; the release loop keeps its mode in all cases,
    // looping or not.
    EXPECT_EQ(value_at(part, "ReleaseLoop/Mode"), "3");
  }
}

// Pitch is in thousandths of a semitone and is split into the nearest whole semitone and a rest in
// cents: 1500 is 1.5, so 2 and -50. Gain is in thousandths of a decibel, lowered by 12 and held
// between -36 and 36: 500 gives 0.5 - 12 = -11.5, and 60000 gives 48, held at 36. A pitch of
// -1e300 ends at the lowest 64-bit integer divided by 1000; a double of that size has no fraction,
// so the cents are 0.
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

// The sign picks the type, 0 below centre and 1 above. Above it the frequency is 20 * 1000^(cutoff
// / 1000), so 500 gives 632.46 Hz; below it the exponent is 1 + cutoff / 1000, so -500 gives the
// same. The cutoff is held within -1000 to 1000 first, then the frequency is kept at 30 Hz or
// more. Resonance is res / 1000 held within 0 to 1, and 0.5 when absent.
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
    // The frequency comes from a power, so it is compared as a number with a tolerance and not as
    // text.
    EXPECT_NEAR(std::stod(value_at(device.root(), filter + "Freq/Manual")), c.frequency, 1e-3);
    EXPECT_EQ(value_at(device.root(), filter + "Res/Manual"), c.resonance);
  }
}

// The cutoff is cut to a whole number, so 0.9 and -0.9 count as centre, and so does text that is
// no number. The res of 900 would show as 0.9 if the build went on to write the other filter
// values.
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

// Times follow the cube of the setting over 1000: an attack of 500 gives 9000 * 0.125 = 1125 ms
// and a decay of 500 gives 38000 * 0.125 = 4750. Settings are held within 0 to 1000, and results
// have a floor: 0.1 for attack, 1 for decay and release, 0.0003162277571 for sustain. An absent
// release counts as 200, since 38000 * 0.008 = 304.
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
    // The one-shot envelope keeps its value here, even where an attack is set.
    EXPECT_EQ(value_at(d, "VolumeAndPan/OneShotEnvelope/FadeInTime/Manual"), "7");
  }
}

// The attack setting becomes the fade-in, on the same cubic curve but without the 0.1 floor and
// capped at 2000, where the classic attack would reach 9000.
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
    // A classic build would have written a release of 304 and, for an attack of 0, 0.1 here; 0.5
    // and 50 show that neither was touched.
    EXPECT_EQ(value_at(d, "VolumeAndPan/Envelope/AttackTime/Manual"), "0.5");
    EXPECT_EQ(value_at(d, "VolumeAndPan/Envelope/ReleaseTime/Manual"), "50");
  }
}

TEST_F(SimplerTest, NoDeviceWithoutTheSample) {
  // The name is not in `copied`, which is no error: the call succeeds with an empty optional.
  auto device = build_instrument(templates, testing::pad_with("gone.wav"), read_pad_settings(testing::pad_with("gone.wav")), copied, project, false);
  ASSERT_TRUE(device) << device.error();
  EXPECT_FALSE(*device);
}

TEST_F(SimplerTest, ErrorsEndTheBuild) {
  // Unlike a name that is absent from the map, an entry whose file is not on disk is an error, and
  // it names the file.
  copied["missing.wav"] = project / "Samples/missing.wav";
  auto unreadable = build_instrument(templates, testing::pad_with("missing.wav"), read_pad_settings(testing::pad_with("missing.wav")), copied, project, false);
  EXPECT_EQ(unreadable.error(), (project / "Samples/missing.wav").string() + ": No such file or directory (os error 2)");

  // The sample exists, but it lies under Kit Project and not under the folder passed as the
  // project, so no relative path can be written for it.
  auto outside = build_instrument(templates, testing::pad_with("kick.wav"), read_pad_settings(testing::pad_with("kick.wav")), copied, folder / "Other", false);
  EXPECT_EQ(outside.error(), "sample outside the project");

  // Done last, because a later build in this test would fail on the broken template too.
  templates.simpler = testing::parse_fragment("<OriginalSimpler><Player/></OriginalSimpler>");
  auto bare = build_instrument(templates, testing::pad_with("kick.wav"), read_pad_settings(testing::pad_with("kick.wav")), copied, project, false);
  EXPECT_EQ(bare.error(), "element Player/LoopModulators/LoopOn/Manual not found");
}

// The length in beats is the frames played over the rate, times tempo / 60, divided by
// 2^(semitones / 12). For two.wav that is 88200 / 44100 = 2 seconds, or 4 beats at 120. Looping,
// another trigger type, clip and slice modes, and samples without a usable length give no value.
TEST_F(SimplerTest, OneShotLength) {
  const auto two_seconds = testing::write_wav(project / "Samples/two.wav", 44100, 88200);
  const auto one_second = testing::write_wav(project / "Samples/one.wav", 48000, 48000);
  const auto empty = testing::write_wav(project / "Samples/empty.wav", 44100, 0);
  // gone.wav is in the map without a file on disk, while elsewhere.wav, used below, is not in the
  // map at all; both must give no length.
  copied = {{"two.wav", two_seconds}, {"one.wav", one_second}, {"empty.wav", empty},
            {"tone.aif", not_wav}, {"gone.wav", project / "gone.wav"}};
  // The pad's samstart of 80000 lies past the end of one.wav but is not applied to assets. Of
  // these, one.wav lasts 2 beats and two.wav 4, so the answer is 4. The reversed velocity range
  // does not exclude two.wav, and the unreadable gone.wav is passed over.
  Pad multi = testing::pad_with("one.wav", {{"samstart", "80000"}});
  multi.assets = {{"one.wav", {}}, {"two.wav", {{"velrangebottom", "100"}, {"velrangetop", "1"}}},
                  {"gone.wav", {}}};
  // The mode is compared as text, so "2 " with a trailing space is not slice mode and still gets a
  // length.
  const struct {
    const char* name;
    Pad pad;
    std::optional<double> beats;
  } cases[] = {
      {"two seconds", testing::pad_with("two.wav"), 4},
      {"an octave up halves it", testing::pad_with("two.wav", {{"pitch", "12000"}}), 2},
      {"an octave down doubles it", testing::pad_with("two.wav", {{"pitch", "-12000"}}), 8},
      {"from samstart", testing::pad_with("two.wav", {{"samstart", "44100"}}), 2},
      {"samstart past the end", testing::pad_with("two.wav", {{"samstart", "100000"}}), std::nullopt},
      {"negative samstart counts from 0", testing::pad_with("two.wav", {{"samstart", "-5"}}), 4},
      {"samlen shorter than the rest", testing::pad_with("two.wav", {{"samlen", "22050"}}), 1},
      {"samlen longer than the rest", testing::pad_with("two.wav", {{"samstart", "44100"}, {"samlen", "1e9"}}), 2},
      {"looping", testing::pad_with("two.wav", {{"loopmodes", "1"}}), std::nullopt},
      {"triggered otherwise", testing::pad_with("two.wav", {{"samtrigtype", "1"}}), std::nullopt},
      {"clip mode", testing::pad_with("two.wav", {{"cellmode", "1"}}), std::nullopt},
      {"slice mode", testing::pad_with("two.wav", {{"cellmode", "2"}}), std::nullopt},
      {"other cell mode text", testing::pad_with("two.wav", {{"cellmode", "2 "}}), 4},
      {"empty sample", testing::pad_with("empty.wav"), std::nullopt},
      {"not a WAV", testing::pad_with("tone.aif"), std::nullopt},
      {"unreadable sample", testing::pad_with("gone.wav"), std::nullopt},
      {"not copied", testing::pad_with("elsewhere.wav"), std::nullopt},
      {"longest asset in full", multi, 4},
      {"huge pitch", testing::pad_with("two.wav", {{"pitch", "1e300"}}), std::nullopt},
      {"hugely negative pitch", testing::pad_with("two.wav", {{"pitch", "-1e300"}}), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(one_shot_length(c.pad, read_pad_settings(c.pad), copied, 120), c.beats);
  }
  const Pad two = testing::pad_with("two.wav");
  // A tempo that is not a number, or is 0, counts as 120; at 60 the same two seconds last half as
  // many beats.
  EXPECT_EQ(one_shot_length(two, read_pad_settings(two), copied, std::nan("")), 4);
  EXPECT_EQ(one_shot_length(two, read_pad_settings(two), copied, 0), 4);
  EXPECT_EQ(one_shot_length(two, read_pad_settings(two), copied, 60), 2);
  // This is 12000 semitones down, or 1000 octaves: 4 * 2^1000 is about 4.3e301, which still fits
  // in a double, so a length is returned, unlike for the pitch of -1e300.
  const Pad deep_pad = testing::pad_with("two.wav", {{"pitch", "-12000000"}});
  const auto deep = one_shot_length(deep_pad, read_pad_settings(deep_pad), copied, 120);
  ASSERT_TRUE(deep);
  EXPECT_TRUE(std::isfinite(*deep));
}

}  // namespace
}  // namespace tessel
