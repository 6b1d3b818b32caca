// Audio clips of clip-mode pads: beats, warp map, clip start and end, pitch, gain and loop,
// including samples with no frames to stretch.
#include <gtest/gtest.h>

#include <limits>

#include <cmath>

#include "builder_fixtures.h"
#include "clips/audio_clip.h"

namespace tessel {
namespace {

// The ends of the 64-bit range, used as pad settings for which a plain start plus length would
// overflow.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

using testing::value_at;

// Each test makes a measured sample, runs build() on it and reads values back from the clip. No
// audio file is involved, since the builder works from the measure alone.
class AudioClipTest : public ::testing::Test {
 protected:
  // Samples must lie under this folder, because the clip refers to them by a path relative to it.
  std::filesystem::path project = "/Music/Kit Project";

  // The length in seconds is frames / rate, so wav(176400) lasts 4 s at the default rate. The
  // frame count is part of the file name.
  MeasuredSample wav(std::uint32_t frames, std::uint32_t rate = 44100) {
    return testing::measured_sample(project / ("s" + std::to_string(frames) + ".wav"), frames, rate);
  }

  // Parses the clip pattern anew on each call, so no clip inherits values from an earlier one.
  Result<Fragment> build(const MeasuredSample& sample, const PadSettings& pad, double tempo = 120) {
    return build_audio_clip(testing::parse_pattern(testing::audio_clip_xml(), {Pattern::clip, Pattern::audio_clip}),
                            pad, sample, project, tempo);
  }

  // Flattens the warp map to "Id:SecTime s=BeatTime" without the blank inside, one entry per
  // marker. Each entry ends in a blank, which the expected strings must repeat.
  static std::string markers(Element clip) {
    std::string out;
    for (Element marker : find_path(clip, "WarpMarkers").children()) {
      out += std::string(marker.attribute("Id").value()) + ":" + marker.attribute("SecTime").value() +
             "s=" + marker.attribute("BeatTime").value() + " ";
    }
    return out;
  }
};

// Without a positive beat count, beats are seconds * tempo / 60, rounded with halves going to the
// even number and raised to at least 1. So 4 s at 120 BPM is 8 beats, and 1.25 s is 2.5 beats,
// written as 2.
TEST_F(AudioClipTest, BeatsWarpMapAndClipSpan) {
  const auto four_seconds = wav(176400);
  // No frame count at all, unlike wav(0), whose count is known to be zero.
  const auto not_wav = testing::measured_sample(project / "tone.aif", std::nullopt);
  const struct {
    const char* name;
    MeasuredSample sample;
    PadSettings pad;
    double tempo;
    // The second marker ties the sample's end to the beat count. For a sample without frames the
    // seconds come from the beats instead: 4 beats at 120 BPM are 2 s.
    const char* markers;
    const char* start;
    // Start and end are fractions of the whole sample in beats: frame 44100 of 176400 over 8 beats
    // is 2, and 44100 + 88200 gives 6.
    const char* end;
    const char* duration;
  } cases[] = {
      {"whole sample at 120 BPM", four_seconds, {}, 120, "0:0s=0 1:4s=8 ", "0", "8", "176400"},
      {"beat count given", four_seconds, {.beat_count = 4}, 120, "0:0s=0 1:4s=4 ", "0", "4", "176400"},
      {"start and length scaled against the whole sample",
       four_seconds,
       {.sample_start = 44100, .sample_length = 88200},
       120,
       "0:0s=0 1:4s=8 ",
       "2",
       "6",
       "176400"},
      {"0.4 beats raised to 1", wav(8820), {}, 120, "0:0s=0 1:0.2s=1 ", "0", "1", "8820"},
      {"2.5 beats round to 2", wav(55125), {}, 120, "0:0s=0 1:1.25s=2 ", "0", "2", "55125"},
      {"3.5 beats round to 4", wav(77175), {}, 120, "0:0s=0 1:1.75s=4 ", "0", "4", "77175"},
      {"other tempo and rate", wav(96000, 48000), {}, 90, "0:0s=0 1:2s=3 ", "0", "3", "96000"},
      {"negative beat count counts as not given",
       four_seconds,
       {.beat_count = -3},
       120,
       "0:0s=0 1:4s=8 ",
       "0",
       "8",
       "176400"},
      {"not a WAV spans samstart + samlen at 44100 Hz",
       not_wav,
       {.sample_start = 100, .sample_length = 44100},
       120,
       "0:0s=0 1:1.002267573696145s=2 ",
       "0.004524886877828055",
       "2",
       "44200"},
      {"empty data chunk: one beat", wav(0), {}, 120, "0:0s=0 1:0.5s=1 ", "0", "1", "0"},
      {"empty data chunk with a beat count",
       wav(0),
       {.sample_start = 10, .beat_count = 4},
       120,
       "0:0s=0 1:2s=4 ",
       "0",
       "4",
       "0"},
      {"not a WAV without samlen: one beat", not_wav, {.sample_start = 500}, 60, "0:0s=0 1:1s=1 ", "0", "1", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto clip = build(c.sample, c.pad, c.tempo);
    ASSERT_TRUE(clip) << clip.error();
    const Element root = clip->root();
    EXPECT_EQ(markers(root), c.markers);
    EXPECT_EQ(value_at(root, "CurrentStart"), c.start);
    EXPECT_EQ(value_at(root, "CurrentEnd"), c.end);
    EXPECT_EQ(value_at(root, "Loop/LoopStart"), c.start);
    EXPECT_EQ(value_at(root, "Loop/LoopEnd"), c.end);
    EXPECT_EQ(value_at(root, "Loop/LoopOn"), "true");
    EXPECT_EQ(value_at(root, "SampleRef/DefaultDuration"), c.duration);
    // Zero frames invite a division by zero, so the whole clip is searched for infinities and NaN,
    // not just the values above.
    EXPECT_EQ(testing::non_finite_values(root), std::vector<std::string>{});
  }
}

TEST_F(AudioClipTest, FixedSettingsNameAndSampleRef) {
  // A rate other than the helper's default, so a fixed 44100 in the clip would fail the check.
  const auto sample = testing::measured_sample(project / "Samples/Imported/Loop 1.wav", 48000, 48000);
  auto clip = build(sample, {});
  ASSERT_TRUE(clip) << clip.error();
  const Element root = clip->root();
  EXPECT_EQ(value_at(root, "IsWarped"), "true");
  EXPECT_EQ(value_at(root, "WarpMode"), "0");
  EXPECT_EQ(value_at(root, "LaunchMode"), "2");
  EXPECT_EQ(value_at(root, "Onsets/HasUserOnsets"), "false");
  EXPECT_EQ(value_at(root, "Name"), "Loop 1");
  EXPECT_EQ(value_at(root, "SampleRef/FileRef/RelativePath"), "Samples/Imported/Loop 1.wav");
  EXPECT_EQ(value_at(root, "SampleRef/DefaultSampleRate"), "48000");
  EXPECT_EQ(value_at(root, "SampleRef/LastModDate"), std::to_string(testing::kSampleModified));
  EXPECT_EQ(attribute(root, "Id"), "4");
}

// Pitch is in thousandths of a semitone, split into the nearest semitone and a rest in hundredths:
// -700 is -0.7, written as -1 and +30. Gain is 10^(dB / 20), so 36 dB gives about 63.1, and a pad
// without settings comes out at -12 dB.
TEST_F(AudioClipTest, PitchAndGain) {
  const auto sample = wav(44100);
  const struct {
    PadSettings pad;
    const char* coarse;
    const char* fine;
    const char* volume;
  } cases[] = {
      {{}, "0", "0", "0.251188643150958"},
      {{.pitch = -700, .volume_db = {0}}, "-1", "30", "1"},
      {{.pitch = 2500, .volume_db = {36}}, "2", "50", "63.09573444801933"},
      {{.volume_db = {-1e300}}, "0", "0", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "pitch " << c.pad.pitch << ", volume " << c.pad.volume_db.value << " dB");
    auto clip = build(sample, c.pad);
    ASSERT_TRUE(clip) << clip.error();
    EXPECT_EQ(value_at(clip->root(), "PitchCoarse"), c.coarse);
    EXPECT_EQ(value_at(clip->root(), "PitchFine"), c.fine);
    EXPECT_EQ(value_at(clip->root(), "SampleVolume"), c.volume);
  }
}

// Only finiteness is checked here, as no position is meaningful for such settings. In the last
// case a length of 1 is enough to push the sum past the range.
TEST_F(AudioClipTest, AbsurdParametersStayFinite) {
  const auto sample = wav(44100);
  for (const PadSettings& pad :
       std::vector<PadSettings>{{.sample_start = kMax, .sample_length = kMax, .beat_count = kMax},
                                {.sample_start = kMin, .sample_length = kMin, .pitch = kMax},
                                {.sample_start = kMax, .sample_length = 1}}) {
    auto clip = build(sample, pad);
    ASSERT_TRUE(clip) << clip.error();
    EXPECT_EQ(testing::non_finite_values(clip->root()), std::vector<std::string>{});
  }
}

// The tempo is used in both directions: the empty sample turns one beat into 0.5 s, and the other
// turns 2 s into 4 beats. Both must fall back to 120 for zero, negative, NaN and infinite tempos.
TEST_F(AudioClipTest, UnusableTempoCountsAs120) {
  for (const double tempo : {0.0, -1.0, std::nan(""), HUGE_VAL}) {
    auto empty = build(wav(0), {}, tempo);
    ASSERT_TRUE(empty) << empty.error();
    EXPECT_EQ(markers(empty->root()), "0:0s=0 1:0.5s=1 ") << tempo;
    auto two_seconds = build(wav(88200), {}, tempo);
    ASSERT_TRUE(two_seconds) << two_seconds.error();
    EXPECT_EQ(markers(two_seconds->root()), "0:0s=0 1:2s=4 ") << tempo;
  }
}

// A failed measure passes its own text through unchanged, and a sample that has no path inside the
// project is refused.
TEST_F(AudioClipTest, Errors) {
  EXPECT_EQ(build(testing::unmeasurable_sample(project / "gone.wav", "gone.wav: unreadable"), {}).error(),
            "gone.wav: unreadable");
  EXPECT_EQ(build(testing::measured_sample("/Music/elsewhere.wav", 10), {}).error(), "sample outside the project");
}

}  // namespace
}  // namespace tessel
