// The kit layout: which pads go into the Drum Rack and why, their notes, their mix inside the rack,
// and the kit track's merged clips, at the level of the plan and of the set builder.
#include <gtest/gtest.h>

#include <filesystem>

#include "converter/builder_fixtures.h"
#include "devices/drum_rack.h"
#include "document/xml_writer.h"
#include "liveset/build_live_set.h"
#include "liveset/kit_plan.h"
#include "support/mini_templates.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;
using testing::value_at;

// A scene named "Main" in which each listed pad plays `notes` in a clip of `length` beats.
SceneClips scene_with(std::initializer_list<std::pair<PadIndex, NoteClip>> clips) {
  SceneClips scene{.name = "Main", .clips = {}, .no_stop = false};
  for (const auto& [pad, clip] : clips) scene.clips.emplace(pad, clip);
  return scene;
}

NoteClip clip_of(double length, std::initializer_list<Note> notes) {
  return NoteClip{.notes = notes, .length = length};
}

Note note_at(double start, std::int64_t pitch, std::int64_t velocity = 100) {
  return {.start = start, .duration = 0.25, .velocity = velocity, .pitch = pitch};
}

const ConversionNote* note_for(const KitPlan& plan, PadIndex pad) {
  for (const ConversionNote& note : plan.notes)
    if (note.pad == pad) return &note;
  return nullptr;
}

TEST(KitPlan, APadGoesIntoTheRackWhenItPlaysAsOneNote) {
  PadSettings loop;
  loop.loop_mode = LoopMode::forward;
  PadSettings multisample;
  multisample.zones.push_back({});
  PadSettings sliced;
  sliced.cell_mode = CellMode::slice;
  sliced.slices = {0, 100};
  PadSettings slice_mode_without_slices;
  slice_mode_without_slices.cell_mode = CellMode::slice;
  PadSettings clip_mode;
  clip_mode.cell_mode = CellMode::clip;
  PadSettings missing;
  missing.sample = "gone.wav";  // the plan does not look at samples: the chain is made, silent

  const struct {
    const char* what;
    PadSettings pad;
    std::vector<std::int64_t> pitches;  // the pad's notes in the scene; none: not sequenced
    std::string expected;               // the note for pad A2
  } cases[] = {
      {"one-shot", PadSettings{}, {60, 60}, "plays in the kit's Drum Rack on note 49"},
      {"loop", loop, {60}, "plays in the kit's Drum Rack on note 49"},
      {"two pitches", PadSettings{}, {60, 62, 60}, "keeps its own track: its sequences play it at 2 pitches"},
      {"multisample", multisample, {60}, "keeps its own track: a multisample pad"},
      {"slices", sliced, {36}, "keeps its own track: a slicing pad"},
      {"slice mode, no slices", slice_mode_without_slices, {36}, "plays in the kit's Drum Rack on note 49"},
      {"clip mode", clip_mode, {60}, "keeps its own track: an audio-clip pad"},
      {"missing sample", missing, {60}, "plays in the kit's Drum Rack on note 49"},
      {"no sequence", PadSettings{}, {}, "plays in the kit's Drum Rack on note 49"},
      {"pitch outside MIDI", PadSettings{}, {200}, "keeps its own track: it plays at note 200, outside MIDI's notes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A1 always qualifies, so the rack is made whenever A2 does too.
    const std::map<PadIndex, PadSettings> pads = {{0, PadSettings{}}, {1, c.pad}, {2, PadSettings{}}};
    NoteClip clip{.notes = {}, .length = 4};
    for (std::size_t k = 0; k < c.pitches.size(); ++k)
      clip.notes.push_back(note_at(static_cast<double>(k), c.pitches[k]));
    std::vector<SceneClips> scenes = {scene_with({{0, clip_of(4, {note_at(0, 60)})}})};
    if (!c.pitches.empty()) scenes[0].clips.emplace(1, clip);
    const KitPlan plan = plan_kit(pads, scenes);
    const ConversionNote* note = note_for(plan, 1);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text, c.expected);
    const bool in_rack = c.expected.starts_with("plays");
    EXPECT_EQ(plan.pads.size(), in_rack ? 3u : 2u);
  }
}

TEST(KitPlan, FewerThanTwoQualifyingPadsMakeNoRack) {
  PadSettings clip_mode;
  clip_mode.cell_mode = CellMode::clip;
  const struct {
    std::map<PadIndex, PadSettings> pads;
    std::string note;
  } cases[] = {
      {{{0, clip_mode}}, "no Drum Rack: no pad plays as one note"},
      {{{0, PadSettings{}}, {1, clip_mode}}, "no Drum Rack: only one pad plays as one note"},
  };
  for (const auto& c : cases) {
    const KitPlan plan = plan_kit(c.pads, {});
    EXPECT_TRUE(plan.pads.empty());
    EXPECT_EQ(plan.notes, (ConversionNotes{{std::nullopt, c.note}}));
  }
}

TEST(KitPlan, GridPositionsBecomeTheRacksVisiblePads) {
  // Row A on top: A1 … A4 are 48 … 51, D1 … D4 are 36 … 39.
  const std::int64_t expected[16] = {48, 49, 50, 51, 44, 45, 46, 47, 40, 41, 42, 43, 36, 37, 38, 39};
  for (PadIndex index = 0; index < 16; ++index) EXPECT_EQ(rack_note(index), expected[index]) << pad_label(index);
}

TEST(KitPlan, APadPlaysAtItsSequencedPitchOrItsRootKey) {
  PadSettings rooted;
  rooted.root_key = 48;
  const std::map<PadIndex, PadSettings> pads = {{0, PadSettings{}}, {5, rooted}, {15, rooted}};
  const std::vector<SceneClips> scenes = {scene_with({{5, clip_of(4, {note_at(0, 62)})}})};
  const KitPlan plan = plan_kit(pads, scenes);
  ASSERT_EQ(plan.pads.size(), 3u);
  EXPECT_EQ(plan.pads[0].sending_note, 60);  // not sequenced, default root
  EXPECT_EQ(plan.pads[1].sending_note, 62);  // sequenced
  EXPECT_EQ(plan.pads[2].sending_note, 48);  // not sequenced, its root
  EXPECT_EQ(plan.pads[2].note, 39);
}

TEST(KitPlan, EachScenesClipMergesThePadsToTheirCommonLength) {
  const std::map<PadIndex, PadSettings> pads = {{0, PadSettings{}}, {1, PadSettings{}}, {2, PadSettings{}}};
  const std::vector<SceneClips> scenes = {
      scene_with({{0, clip_of(4, {note_at(0, 60, 90)})}, {1, clip_of(3, {note_at(1, 64)})}}),
      scene_with({{2, clip_of(2, {note_at(0.5, 60)})}}),
      scene_with({}),
  };
  const KitPlan plan = plan_kit(pads, scenes);
  ASSERT_EQ(plan.clips.size(), 3u);
  ASSERT_TRUE(plan.clips[0].has_value());
  const NoteClip& merged = *plan.clips[0];
  EXPECT_EQ(merged.length, 12);
  std::vector<std::tuple<double, std::int64_t, std::int64_t>> notes;  // start, pitch, velocity
  for (const Note& n : merged.notes) notes.emplace_back(n.start, n.pitch, n.velocity);
  const std::vector<std::tuple<double, std::int64_t, std::int64_t>> expected = {
      {0, 48, 90}, {4, 48, 90}, {8, 48, 90}, {1, 49, 100}, {4, 49, 100}, {7, 49, 100}, {10, 49, 100}};
  EXPECT_EQ(notes, expected);
  ASSERT_TRUE(plan.clips[1].has_value());
  EXPECT_EQ(plan.clips[1]->length, 2);
  ASSERT_EQ(plan.clips[1]->notes.size(), 1u);
  EXPECT_EQ(plan.clips[1]->notes[0].pitch, 50);
  EXPECT_FALSE(plan.clips[2].has_value());
}

TEST(KitPlan, AKitClipBeyondTheLimitsMakesNoRack) {
  const std::map<PadIndex, PadSettings> pads = {{0, PadSettings{}}, {1, PadSettings{}}};
  const std::vector<SceneClips> scenes = {
      scene_with({{0, clip_of(7, {note_at(0, 60)})}, {1, clip_of(11, {note_at(0, 60)})}})};
  const KitPlan plan = plan_kit(pads, scenes, PlanLimits{.max_clip_64ths = 64 * 64});
  EXPECT_TRUE(plan.pads.empty());
  EXPECT_EQ(plan.notes, (ConversionNotes{{std::nullopt, "no Drum Rack: its clip in scene Main would be too long"}}));
}

// The kit through the set builder, on the small templates.
class KitSet : public ::testing::Test {
 protected:
  Result<LiveSetBuild> build(const Preset& preset, const MeasuredSamples& copied) {
    return build_live_set(templates_.sources(), preset, "/Music/Kit Project", copied,
                          BuildOptions{.kit_name = "Demo Kit"});
  }

  testing::MiniTemplates templates_ = testing::mini_templates();
};

Pad pad_with(std::string sample, ParamMap params = {}) {
  Pad pad;
  pad.sample = std::move(sample);
  pad.params = std::move(params);
  return pad;
}

NoteSequence played_by(PadIndex pad, std::int64_t pitch) {
  NoteSequence s;
  s.row = pad / 4;
  s.column = pad % 4;
  s.pad = pad;
  s.events.push_back({.is_note = true, .start_ticks = 0, .length_ticks = 960, .pitch = pitch});
  return s;
}

TEST_F(KitSet, TheKitTrackComesFirstWithOneChainPerRackPad) {
  Preset preset;
  preset.pads[0] = pad_with("kick.wav", {{"panpos", "-500"}, {"fx2send", "250"}, {"fx1send", "1000"}});
  preset.pads[13] = pad_with("rim.wav");
  preset.pads[6] = pad_with("gone.wav");
  preset.pads[12] = pad_with("loop.wav", {{"cellmode", "1"}});
  preset.sequences = {played_by(0, 0), played_by(13, 64)};
  preset.globals = {{"delay.feedback", "500"}};
  const MeasuredSamples copied = {{"kick.wav", testing::measured_sample("/Music/Kit Project/kick.wav", 44100)},
                                  {"rim.wav", testing::measured_sample("/Music/Kit Project/rim.wav", 44100)},
                                  {"loop.wav", testing::measured_sample("/Music/Kit Project/loop.wav", 44100)}};
  auto b = build(preset, copied);
  ASSERT_TRUE(b.has_value()) << b.error();
  const Element tracks = find_path(b->document.document_element(), "LiveSet/Tracks");
  std::vector<std::string> names;
  for (Element track : tracks.children()) names.push_back(child_value(track, "Name/EffectiveName").value_or("-"));
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names[0], "Demo Kit");
  EXPECT_EQ(names[1], "D1 loop");  // the clip pad keeps its track, after the kit
  EXPECT_EQ(b->silent_tracks, std::vector<std::string>{"B3 gone (missing sample)"});

  const Element kit = tracks.first_child();
  EXPECT_EQ(attribute(kit, "Id"), "100");
  const Element rack = find_path(kit, "DeviceChain/DeviceChain/Devices/DrumGroupDevice");
  ASSERT_TRUE(rack);
  EXPECT_EQ(child_value(rack, "UserName"), "Demo Kit");
  struct Chain {
    std::string name, receiving, sending, pan, reverb, delay;
    bool has_device;
    bool operator==(const Chain&) const = default;
  };
  std::vector<Chain> chains;
  for (Element branch : find_path(rack, "Branches").children("DrumBranch")) {
    const Element sends = find_path(branch, "MixerDevice/SendInfos");
    const Element first = sends.first_child();
    chains.push_back({value_at(branch, "Name/EffectiveName"), value_at(branch, "BranchInfo/ReceivingNote"),
                      value_at(branch, "BranchInfo/SendingNote"), value_at(branch, "MixerDevice/Panorama/Manual"),
                      value_at(first, "Send/Manual"), value_at(first.next_sibling(), "Send/Manual"),
                      bool(find_path(branch, "DeviceChain/MidiToAudioDeviceChain/Devices/OriginalSimpler"))});
  }
  const std::vector<Chain> expected = {
      {"kick", "80", "60", "-0.5", "0.25", "1", true},
      {"gone (missing sample)", "82", "60", "0", format_real(kMinGain), format_real(kMinGain), false},
      {"rim", "91", "64", "0", format_real(kMinGain), format_real(kMinGain), true},
  };
  EXPECT_EQ(chains, expected);
  // The Delay return chain takes the preset's delay, as the set's Delay return does.
  const Element delay_chain = find_path(rack, "ReturnBranches/ReturnBranch").next_sibling();
  EXPECT_EQ(value_at(delay_chain, "DeviceChain/AudioToAudioDeviceChain/Devices/Delay/Feedback/Manual"), "0.5");

  const Element clip = find_path(kit, "DeviceChain/MainSequencer/ClipSlotList/ClipSlot/ClipSlot/Value/MidiClip");
  ASSERT_TRUE(clip);
  std::vector<std::string> keys;
  for (Element key : find_path(clip, "Notes/KeyTracks").children("KeyTrack")) keys.push_back(value_at(key, "MidiKey"));
  EXPECT_EQ(keys, (std::vector<std::string>{"37", "48"}));  // D2 and A1 at their rack notes
}

TEST_F(KitSet, WithOneQualifyingPadTheSetIsTodays) {
  Preset preset;
  preset.pads[0] = pad_with("kick.wav");
  preset.pads[1] = pad_with("loop.wav", {{"cellmode", "1"}});
  const MeasuredSamples copied = {{"kick.wav", testing::measured_sample("/Music/Kit Project/kick.wav", 44100)}};
  auto kit = build(preset, copied);
  auto today = build_live_set(templates_.sources(), preset, "/Music/Kit Project", copied);
  ASSERT_TRUE(kit.has_value() && today.has_value());
  EXPECT_EQ(write_document(kit->document.document_element()), write_document(today->document.document_element()));
}

}  // namespace
}  // namespace tessel
