// The kit layout: which pads go into the Drum Rack and why, their notes, their mix inside the rack,
// and the kit track's merged clips, at the level of the plan and of the set builder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <tuple>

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
    SCOPED_TRACE(c.note);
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

// A clip of `length` beats repeating one pattern of `steps` steps.
NoteClip pattern_of(double length, std::int64_t steps, std::initializer_list<Note> notes = {}) {
  return NoteClip{.notes = notes, .length = length, .pattern_steps = steps};
}

TEST(KitPlan, EachCopyOfANoteEndsWhereItsPadsClipLoops) {
  const struct {
    const char* what;
    Note note;                                     // in pad A1's clip of 4 beats, beside an 8-beat clip
    std::vector<std::pair<double, double>> heard;  // start, duration of A1's notes in the kit clip
  } cases[] = {
      {"held across the loop point",
       {.start = 3.5, .duration = 1, .velocity = 100, .pitch = 60},
       {{3.5, 0.5}, {7.5, 0.5}}},
      {"held to the loop point", {.start = 2, .duration = 2, .velocity = 100, .pitch = 60}, {{2, 2}, {6, 2}}},
      {"short", {.start = 1, .duration = 0.25, .velocity = 100, .pitch = 60}, {{1, 0.25}, {5, 0.25}}},
      {"held longer than the loop", {.start = 0, .duration = 9, .velocity = 100, .pitch = 60}, {{0, 4}, {4, 4}}},
      {"cut and moved in decimals, as the clip gives them",
       {.start = 2.03, .duration = 3, .velocity = 100, .pitch = 60},
       {{2.03, 1.97}, {6.03, 1.97}}},
      {"from the loop's end on", {.start = 4, .duration = 1, .velocity = 100, .pitch = 60}, {}},
  };
  const std::map<PadIndex, PadSettings> pads = {{0, PadSettings{}}, {1, PadSettings{}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<SceneClips> scenes = {scene_with({{0, clip_of(4, {c.note})}, {1, clip_of(8, {note_at(0, 60)})}})};
    const KitPlan plan = plan_kit(pads, scenes);
    ASSERT_EQ(plan.clips.size(), 1u);
    ASSERT_TRUE(plan.clips[0].has_value());
    std::vector<std::pair<double, double>> heard;
    for (const Note& n : plan.clips[0]->notes)
      if (n.pitch == rack_note(0)) heard.emplace_back(n.start, n.duration);
    EXPECT_EQ(heard, c.heard);
  }
}

// Starts that are no binary fraction of a beat (a twelfth, a tenth) make the cut a rounded
// decimal; no copy may end past its repetition's loop end, where the pad's next note starts.
TEST(KitPlan, NoCopyOfAHeldNoteEndsPastItsLoop) {
  const struct {
    double clip_beats;
    double start;
  } cases[] = {{3, 1.0 / 12}, {3, 5.0 / 6}, {3, 1.0 / 3}, {4, 0.1}, {4, 3.79}, {0.75, 0.7}, {7, 2.0 / 3}};
  const std::map<PadIndex, PadSettings> pads = {{0, PadSettings{}}, {1, PadSettings{}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.clip_beats) + " beats, note at " + std::to_string(c.start));
    const Note held{.start = c.start, .duration = 100, .velocity = 100, .pitch = 60};
    const KitPlan plan = plan_kit(pads, {scene_with({{0, clip_of(c.clip_beats, {held})}, {1, clip_of(16, {})}})});
    ASSERT_EQ(plan.clips.size(), 1u);
    ASSERT_TRUE(plan.clips[0].has_value());
    for (const Note& n : plan.clips[0]->notes) {
      const double loop_end = (std::floor(n.start / c.clip_beats) + 1) * c.clip_beats;
      EXPECT_LE(n.start + n.duration, loop_end) << n.start << " + " << n.duration;
      EXPECT_NEAR(n.start + n.duration, loop_end, 2e-9) << n.start << " + " << n.duration;
    }
  }
}

TEST(KitPlan, PadsThatMakeASceneTooLongKeepTheirOwnTracks) {
  // Clip lengths in beats; the limit is the common length the pads left in the rack may reach.
  const struct {
    const char* what;
    std::vector<NoteClip> clips;  // of pads A1, A2, …
    std::int64_t limit_beats;
    std::vector<PadIndex> rack;
    ConversionNote note;
    std::uint64_t max_notes = PlanLimits{}.max_notes;  // of both scenes' kit clips together
  } cases[] = {
      {"the longest patterns move until the rest fit",
       {pattern_of(53, 53), pattern_of(47, 47), pattern_of(61, 61), pattern_of(43, 43), pattern_of(59, 59)},
       53 * 47 * 43,
       {0, 1, 3},
       {std::nullopt, "A3, B1: their patterns make scene Main 61 × 59 steps long; they keep their own tracks"}},
      {"one pad",
       {pattern_of(4, 16), pattern_of(11, 44), pattern_of(3, 12)},
       12,
       {0, 2},
       {1, "its pattern of 44 steps makes scene Main too long; it keeps its own track"}},
      {"merged patterns are given in beats",
       {pattern_of(7, 0), pattern_of(11, 0), pattern_of(13, 52), pattern_of(1, 4)},
       7,
       {0, 3},
       {std::nullopt, "A2, A3: their patterns make scene Main 11 × 13 beats long; they keep their own tracks"}},
      {"the pad giving the most notes moves until the rest fit",
       {pattern_of(4, 16), pattern_of(4, 16), pattern_of(4, 16), pattern_of(1, 4)},
       64,
       {0, 1, 2},
       {3, "with it, the kit's clips would hold more than 6 notes by scene Main; it keeps its own track"},
       6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::map<PadIndex, PadSettings> pads;
    SceneClips scene = scene_with({});
    for (std::size_t k = 0; k < c.clips.size(); ++k) {
      const auto index = static_cast<PadIndex>(k);
      pads.emplace(index, PadSettings{});
      NoteClip clip = c.clips[k];
      clip.notes = {note_at(0, 60)};
      scene.clips.emplace(index, clip);
    }
    // A second scene plays every pad in one beat: the moved pads are out of its clip too.
    SceneClips short_scene = scene_with({});
    short_scene.name = "Short";
    for (const auto& [index, pad] : pads) short_scene.clips.emplace(index, clip_of(1, {note_at(0, 60)}));
    const KitPlan plan = plan_kit(pads, {scene, short_scene},
                                  PlanLimits{.max_clip_64ths = c.limit_beats * 64, .max_notes = c.max_notes});
    std::vector<PadIndex> rack;
    for (const KitPad& pad : plan.pads) rack.push_back(pad.index);
    EXPECT_EQ(rack, c.rack);
    EXPECT_NE(std::ranges::find(plan.notes, c.note), plan.notes.end());
    for (const auto& [index, pad] : pads) {
      const bool kept = std::ranges::find(c.rack, index) != c.rack.end();
      const ConversionNote* placed = note_for(plan, index);
      EXPECT_EQ(placed != nullptr && placed->text.starts_with("plays in"), kept) << pad_label(index);
    }
    ASSERT_EQ(plan.clips.size(), 2u);
    ASSERT_TRUE(plan.clips[1].has_value());
    EXPECT_EQ(plan.clips[1]->notes.size(), c.rack.size());
  }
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
  preset.pads[7] = pad_with("/");  // no sample named: a chain without a device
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
  // The pad whose sample is missing is a chain in the rack, said once, not a silent track.
  EXPECT_TRUE(b->silent_tracks.empty());
  const ConversionNote gone{std::nullopt, "B3 gone: in the kit's Drum Rack on note 46; its sample is missing"};
  EXPECT_EQ(std::ranges::count(b->notes, gone), 1);
  const ConversionNote unnamed{std::nullopt, "B4: in the kit's Drum Rack on note 47; it has no sample"};
  EXPECT_EQ(std::ranges::count(b->notes, unnamed), 1);
  EXPECT_EQ(std::ranges::count(b->notes, 6, [](const ConversionNote& n) { return n.pad.value_or(-1); }), 0);

  const Element kit = tracks.first_child();
  EXPECT_EQ(attribute(kit, "Id"), "100");
  const Element rack = find_path(kit, "DeviceChain/DeviceChain/Devices/DrumGroupDevice");
  ASSERT_TRUE(rack);
  EXPECT_EQ(child_value(rack, "UserName"), "Demo Kit");
  struct Chain {
    std::string name, user_name, receiving, sending, pan, reverb, delay, sample;
    bool operator==(const Chain&) const = default;
  };
  std::vector<Chain> chains;
  for (Element branch : find_path(rack, "Branches").children("DrumBranch")) {
    const Element sends = find_path(branch, "MixerDevice/SendInfos");
    const Element first = sends.first_child();
    const Element simpler = find_path(branch, "DeviceChain/MidiToAudioDeviceChain/Devices/OriginalSimpler");
    chains.push_back(
        {value_at(branch, "Name/EffectiveName"), value_at(branch, "Name/UserName"),
         value_at(branch, "BranchInfo/ReceivingNote"), value_at(branch, "BranchInfo/SendingNote"),
         value_at(branch, "MixerDevice/Panorama/Manual"), value_at(first, "Send/Manual"),
         value_at(first.next_sibling(), "Send/Manual"),
         simpler ? value_at(simpler, "Player/MultiSampleMap/SampleParts/MultiSamplePart/SampleRef/FileRef/Path")
                 : "no Simpler"});
  }
  // Ascending by note, as Live keeps them; the missing pad's Simpler names the file where the
  // project would hold it, and the chain is named through its UserName.
  const std::vector<Chain> expected = {
      {"rim", "", "91", "64", "0", format_real(kMinGain), format_real(kMinGain), "/Music/Kit Project/rim.wav"},
      {"gone (missing sample)", "gone (missing sample)", "82", "60", "0", format_real(kMinGain), format_real(kMinGain),
       "/Music/Kit Project/gone.wav"},
      {"(no sample)", "(no sample)", "81", "60", "0", format_real(kMinGain), format_real(kMinGain), "no Simpler"},
      {"kick", "", "80", "60", "-0.5", "0.25", "1", "/Music/Kit Project/kick.wav"},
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

// One step of a sequence: where it starts and how many steps it lasts.
struct Step {
  std::int64_t at = 0;
  std::int64_t lasting = 1;
};

// The main sequence of `pad`: a pattern of `steps` sixteenth steps playing `notes`.
NoteSequence pattern(PadIndex pad, std::int64_t steps, std::initializer_list<Step> notes) {
  NoteSequence s;
  s.row = pad / 4;
  s.column = pad % 4;
  s.pad = pad;
  s.params = {{"notestepcount", std::to_string(steps)}, {"notesteplen", "5"}, {"seqstepmode", "1"}};
  for (const Step& n : notes)
    s.events.push_back({.is_note = true, .start_ticks = n.at * 960, .length_ticks = n.lasting * 960, .pitch = 0});
  return s;
}

// The notes heard of one pad: start, duration and velocity, ascending.
using Heard = std::vector<std::tuple<double, double, std::string>>;

double real_of(Element e, const char* name) { return std::stod(attribute(e, name).value_or("nan")); }

// Returns what a pad's own looping clip plays over `length` beats: each note, repeated at every
// loop, ends at the loop's end, and a note from the loop's end on is never heard.
Heard looped(Element clip, double length) {
  const double loop = std::stod(value_at(clip, "Loop/LoopEnd"));
  Heard heard;
  for (double offset = 0; offset < length; offset += loop) {
    for (Element key : find_path(clip, "Notes/KeyTracks").children("KeyTrack")) {
      for (Element event : find_path(key, "Notes").children("MidiNoteEvent")) {
        const double start = real_of(event, "Time");
        if (start >= loop) continue;
        heard.emplace_back(offset + start, std::min(real_of(event, "Duration"), loop - start),
                           attribute(event, "Velocity").value_or(""));
      }
    }
  }
  std::ranges::sort(heard);
  return heard;
}

// Returns what the kit clip plays on `key`.
Heard on_key(Element clip, std::int64_t key) {
  Heard heard;
  for (Element track : find_path(clip, "Notes/KeyTracks").children("KeyTrack")) {
    if (value_at(track, "MidiKey") != std::to_string(key)) continue;
    for (Element event : find_path(track, "Notes").children("MidiNoteEvent"))
      heard.emplace_back(real_of(event, "Time"), real_of(event, "Duration"), attribute(event, "Velocity").value_or(""));
  }
  std::ranges::sort(heard);
  return heard;
}

Element clip_in(Element track, std::size_t scene) {
  const auto slots = find_path(track, "DeviceChain/MainSequencer/ClipSlotList").children("ClipSlot");
  auto slot = slots.begin();
  std::advance(slot, scene);
  return find_path(*slot, "ClipSlot/Value/MidiClip");
}

// The same preset as one track per pad and with its pads in the rack: every rack pad's chain
// plays, note for note, what its own track plays, with its pan and sends.
TEST_F(KitSet, TheRackPlaysWhatThePadsOwnTracksPlay) {
  const ParamMap held = {{"loopmodes", "1"}, {"panpos", "300"}, {"fx1send", "600"}};
  const struct {
    const char* what;
    std::map<PadIndex, Pad> pads;
    std::vector<NoteSequence> sequences;
  } cases[] = {
      {"held pads, coprime pattern lengths",
       {{0, pad_with("pad.wav", held)}, {1, pad_with("hat.wav", held)}, {4, pad_with("kick.wav")}},
       {pattern(0, 12, {{0, 2}, {10, 4}}), pattern(1, 16, {{14, 4}}), pattern(4, 20, {{0}, {7}, {19, 3}})}},
      {"a missing sample",
       {{0, pad_with("kick.wav")}, {1, pad_with("gone.wav", held)}},
       {pattern(0, 16, {{0}, {8}}), pattern(1, 12, {{2}, {11, 6}})}},
  };
  const MeasuredSamples copied = {{"pad.wav", testing::measured_sample("/Music/Kit Project/pad.wav", 44100)},
                                  {"hat.wav", testing::measured_sample("/Music/Kit Project/hat.wav", 44100)},
                                  {"kick.wav", testing::measured_sample("/Music/Kit Project/kick.wav", 44100)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Preset preset;
    preset.pads = c.pads;
    preset.sequences = c.sequences;
    auto kit = build(preset, copied);
    auto own = build_live_set(templates_.sources(), preset, "/Music/Kit Project", copied);
    ASSERT_TRUE(kit.has_value() && own.has_value());
    const Element kit_track = find_path(kit->document.document_element(), "LiveSet/Tracks/MidiTrack");
    const Element rack = find_path(kit_track, "DeviceChain/DeviceChain/Devices/DrumGroupDevice");
    const Element kit_clip = clip_in(kit_track, 0);
    ASSERT_TRUE(rack && kit_clip);
    const double length = std::stod(value_at(kit_clip, "Loop/LoopEnd"));
    for (Element track : find_path(own->document.document_element(), "LiveSet/Tracks").children("MidiTrack")) {
      const std::string name = value_at(track, "Name/EffectiveName");
      SCOPED_TRACE(name);
      const PadIndex pad = (name[0] - 'A') * 4 + (name[1] - '1');  // from its label
      EXPECT_EQ(on_key(kit_clip, rack_note(pad)), looped(clip_in(track, 0), length));
      Element chain;
      for (Element branch : find_path(rack, "Branches").children("DrumBranch"))
        if (value_at(branch, "BranchInfo/ReceivingNote") == std::to_string(128 - rack_note(pad))) chain = branch;
      ASSERT_TRUE(chain);
      EXPECT_EQ(value_at(chain, "MixerDevice/Panorama/Manual"), value_at(track, "DeviceChain/Mixer/Pan/Manual"));
      const Element reverb = find_path(chain, "MixerDevice/SendInfos").first_child();
      const Element track_reverb = find_path(track, "DeviceChain/Mixer/Sends").first_child();
      EXPECT_EQ(value_at(reverb, "Send/Manual"), value_at(track_reverb, "Send/Manual"));
      EXPECT_EQ(value_at(reverb.next_sibling(), "Send/Manual"), value_at(track_reverb.next_sibling(), "Send/Manual"));
    }
  }
}

// The rack's first macros turn the return chains' levels and the Delay's feedback, standing
// where those parameters stand, so that the set sounds as built.
TEST_F(KitSet, TheFirstMacrosTurnTheReturnsWhereTheyStand) {
  Preset preset;
  preset.pads[0] = pad_with("kick.wav");
  preset.pads[1] = pad_with("hat.wav");
  const MeasuredSamples copied = {{"kick.wav", testing::measured_sample("/Music/Kit Project/kick.wav", 44100)},
                                  {"hat.wav", testing::measured_sample("/Music/Kit Project/hat.wav", 44100)}};
  for (const char* feedback : {"500", "0", "950"}) {
    SCOPED_TRACE(feedback);
    preset.globals = {{"delay.feedback", feedback}};
    auto b = build(preset, copied);
    ASSERT_TRUE(b.has_value()) << b.error();
    const Element rack = find_path(b->document.document_element(),
                                   "LiveSet/Tracks/MidiTrack/DeviceChain/DeviceChain/Devices/DrumGroupDevice");
    const Element delay = find_path(rack, "ReturnBranches/ReturnBranch").next_sibling();
    const double value =
        std::stod(value_at(delay, "DeviceChain/AudioToAudioDeviceChain/Devices/Delay/Feedback/Manual"));
    EXPECT_DOUBLE_EQ(value, std::stod(feedback) / 1000);
    // Live turns a linear parameter from its range's bottom at 0 to its top at 127.
    EXPECT_NEAR(std::stod(value_at(rack, "MacroControls.2/Manual")), value / 0.95 * 127, 1e-9);
    EXPECT_EQ(value_at(rack, "MacroDefaults.2"), value_at(rack, "MacroControls.2/Manual"));
  }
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
