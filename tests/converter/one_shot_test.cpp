// One-shot pads: one-shot mode or lengthened notes, and how long one trigger sounds.
#include "liveset/one_shot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "builder_fixtures.h"

namespace tessel {
namespace {

constexpr PadIndex kPad = 0;
constexpr PadIndex kBystander = 1;  // a pad with no one-shot length, sharing every scene

Note note(double start, std::int64_t pitch, double duration = 0.25) {
  return {.start = start, .duration = duration, .velocity = 100, .pitch = pitch};
}

NoteClip clip(std::vector<Note> notes, double length = 4) { return {.notes = std::move(notes), .length = length}; }

struct Case {
  const char* label;
  PadSettings pad;
  bool has_assets = false;
  std::optional<double> len;
  std::vector<NoteClip> clips;  // one scene each
  bool one_shot;
  std::vector<std::vector<double>> durations;  // per scene, in list order
};

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::int64_t kMaxPitch = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMinPitch = std::numeric_limits<std::int64_t>::min();

TEST(ExtendNotes, ChoosesOneShotModeOrLengthensNotes) {
  const PadSettings held{.sustain = 0.999};
  const PadSettings no_sustain{.sustain = 0};
  // clang-format off
  const std::vector<Case> cases = {
      {"one key plays as one-shot", {}, false, 4,
       {clip({note(0, 60), note(1, 60)})}, true, {{0.25, 0.25}}},
      {"sustain below full lengthens to the clip end", held, false, 4,
       {clip({note(0, 60)})}, false, {{4}}},
      {"the next note of the key limits", held, false, 4,
       {clip({note(0, 60), note(2, 60)})}, false, {{2, 2}}},
      {"same-key notes listed out of order", held, false, 4,
       {clip({note(2, 60), note(0, 60)})}, false, {{2, 2}}},
      {"other keys within len overlap", {}, false, 4,
       {clip({note(0, 60), note(1, 64)})}, false, {{4, 3}}},
      {"overlap found whatever the list order", {}, false, 4,
       {clip({note(1, 64), note(0, 60)})}, false, {{3, 4}}},
      {"other keys len apart do not overlap", {}, false, 1,
       {clip({note(0, 60), note(1, 64)})}, true, {{0.25, 0.25}}},
      {"a later note of another key listed first does not overlap", {}, false, 1,
       {clip({note(5, 64), note(0, 60)}, 8)}, true, {{0.25, 0.25}}},
      {"overlap in one scene lengthens every scene", {}, false, 4,
       {clip({note(0, 60)}), clip({note(0, 60), note(0.5, 62)})}, false, {{4}, {4, 3.5}}},
      {"an octave above the root halves the cap", held, false, 1,
       {clip({note(0, 72)})}, false, {{0.5}}},
      {"an octave below the root doubles the cap", held, false, 1,
       {clip({note(0, 48)})}, false, {{2}}},
      {"rootnote sets the root", {.root_key = 48, .sustain = 0}, false, 1,
       {clip({note(0, 60)})}, false, {{0.5}}},
      {"a multisample pad is never one-shot; its cap ignores pitch", {}, true, 1,
       {clip({note(0, 72)})}, false, {{1}}},
      {"a longer note keeps its duration", no_sustain, false, 1,
       {clip({note(0, 60, 3)})}, false, {{3}}},
      {"a note with a same-key note at its start keeps its duration", held, false, 4,
       {clip({note(1, 60), note(1, 60)})}, false, {{0.25, 3}}},
      {"the cap stops short of the clip end", held, false, 1.5,
       {clip({note(0, 60)})}, false, {{1.5}}},
      {"no one-shot length: untouched", held, false, std::nullopt,
       {clip({note(0, 60)})}, false, {{0.25}}},
      // Playing times from absurd tempos or pitches must not put NaN or infinity into a note.
      {"infinite len, extreme pitches", held, false, kInf,
       {clip({note(0, kMinPitch), note(0, kMaxPitch)})}, false, {{4, 0.25}}},
      {"NaN len lengthens nothing", held, false, std::nan(""),
       {clip({note(0, 60), note(1, 64)})}, false, {{0.25, 0.25}}},
      {"negative len lengthens nothing", held, false, -2,
       {clip({note(0, 60)})}, false, {{0.25}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::map<PadIndex, PadSettings> pads;
    pads[kPad] = c.pad;
    if (c.has_assets) pads[kPad].zones.push_back({.sample = "a.wav"});
    pads[kBystander] = PadSettings{};
    std::map<PadIndex, double> lengths;
    if (c.len) lengths[kPad] = *c.len;

    std::vector<SceneClips> scenes;
    for (const NoteClip& pad_clip : c.clips) {
      SceneClips scene;
      scene.clips[kPad] = pad_clip;
      scene.clips[kBystander] = clip({note(0, 60)});
      scenes.push_back(std::move(scene));
    }

    const std::set<PadIndex> one_shot = extend_notes_with(scenes, pads, lengths);
    EXPECT_EQ(one_shot.contains(kPad), c.one_shot);
    EXPECT_FALSE(one_shot.contains(kBystander));
    ASSERT_EQ(scenes.size(), c.durations.size());
    for (std::size_t s = 0; s < scenes.size(); ++s) {
      std::vector<double> durations;
      for (const Note& n : scenes[s].clips.at(kPad).notes) durations.push_back(n.duration);
      ASSERT_EQ(durations.size(), c.durations[s].size());
      for (std::size_t i = 0; i < durations.size(); ++i) EXPECT_NEAR(durations[i], c.durations[s][i], 1e-12);
      EXPECT_EQ(scenes[s].clips.at(kBystander).notes[0].duration, 0.25);
      EXPECT_EQ(scenes[s].clips.at(kPad).notes.size(), c.clips[s].notes.size());
      for (std::size_t i = 0; i < durations.size(); ++i) {
        EXPECT_EQ(scenes[s].clips.at(kPad).notes[i].start, c.clips[s].notes[i].start);  // order kept
      }
    }
  }
}

TEST(OneShotLength, FromTheMeasuredSampleAndThePadsSettings) {
  const std::filesystem::path project = "/Music/Kit Project";
  const MeasuredSamples copied = {{"two.wav", testing::measured_sample(project / "Samples/two.wav", 88200)},
                                  {"one.wav", testing::measured_sample(project / "Samples/one.wav", 48000, 48000)},
                                  {"empty.wav", testing::measured_sample(project / "Samples/empty.wav", 0)},
                                  {"tone.aif", testing::measured_sample(project / "Samples/tone.aif", std::nullopt)},
                                  {"gone.wav", testing::unmeasurable_sample(project / "gone.wav", "gone.wav: gone")}};
  const PadSettings multi{
      .sample = "one.wav",
      .zones = {{.sample = "one.wav"}, {.sample = "two.wav", .vel_min = 100, .vel_max = 1}, {.sample = "gone.wav"}},
      .sample_start = 80000};
  const auto two = [](PadSettings pad = {}) {
    pad.sample = "two.wav";
    return pad;
  };
  const struct {
    const char* name;
    PadSettings pad;
    std::optional<double> beats;
  } cases[] = {
      {"two seconds", two(), 4},
      {"an octave up halves it", two({.pitch = 12000}), 2},
      {"an octave down doubles it", two({.pitch = -12000}), 8},
      {"from samstart", two({.sample_start = 44100}), 2},
      {"samstart past the end", two({.sample_start = 100000}), std::nullopt},
      {"negative samstart counts from 0", two({.sample_start = -5}), 4},
      {"samlen shorter than the rest", two({.sample_length = 22050}), 1},
      {"samlen longer than the rest", two({.sample_start = 44100, .sample_length = 1'000'000'000}), 2},
      {"looping", two({.loop_mode = LoopMode::forward}), std::nullopt},
      {"a loop mode the Blackbox does not write", two({.loop_mode = LoopMode::unknown}), std::nullopt},
      {"triggered otherwise", two({.trigger_type = 1}), std::nullopt},
      {"clip mode", two({.cell_mode = CellMode::clip}), std::nullopt},
      {"slice mode", two({.cell_mode = CellMode::slice}), std::nullopt},
      {"empty sample", PadSettings{.sample = "empty.wav"}, std::nullopt},
      {"not a WAV", PadSettings{.sample = "tone.aif"}, std::nullopt},
      {"unreadable sample", PadSettings{.sample = "gone.wav"}, std::nullopt},
      {"not copied", PadSettings{.sample = "elsewhere.wav"}, std::nullopt},
      {"longest asset in full", multi, 4},
      {"huge pitch", two({.pitch = kMaxPitch}), std::nullopt},
      {"hugely negative pitch", two({.pitch = kMinPitch}), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(one_shot_length(c.pad, copied, 120), c.beats);
  }
  EXPECT_EQ(one_shot_length(two(), copied, std::nan("")), 4);
  EXPECT_EQ(one_shot_length(two(), copied, 0), 4);
  EXPECT_EQ(one_shot_length(two(), copied, 60), 2);
  const auto deep = one_shot_length(two({.pitch = -12000000}), copied, 120);
  ASSERT_TRUE(deep);
  EXPECT_TRUE(std::isfinite(*deep));
}

}  // namespace
}  // namespace tessel
