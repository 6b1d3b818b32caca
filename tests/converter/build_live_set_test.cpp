// Set assembly: tracks, names, mixer, clip slots, scenes, tempo and ids, on small templates.
#include <gtest/gtest.h>

#include <filesystem>

#include "converter/builder_fixtures.h"
#include "document/xml_writer.h"
#include "liveset/build_live_set.h"
#include "support/described.h"
#include "support/mini_templates.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;

// Builds a pad from its sample text and raw parameter texts. With no params the builder sees a pad
// that names only a sample, which the tests use to check the values written when a parameter is
// absent.
Pad pad_with(std::string sample, ParamMap params = {}) {
  Pad pad;
  pad.sample = std::move(sample);
  pad.params = std::move(params);
  return pad;
}

// Makes a sequence that holds one note, placed by grid cell. Row 1, column 1 gives pad 1 * 4 + 1 =
// 5, while a column of 4 or more lies outside the four pad columns and leaves the sequence without
// a pad.
NoteSequence sequence_on(std::int64_t row, std::int64_t column, std::int64_t sublayer) {
  NoteSequence s;
  s.row = row;
  s.column = column;
  s.seqsublayer = sublayer;
  // Both branches must be optionals: a bare PadIndex and std::nullopt share no common type, so the
  // conditional would not compile.
  s.pad = column < 4 ? std::optional<PadIndex>(row * 4 + column) : std::nullopt;
  s.events.push_back({.is_note = true, .start_ticks = 0, .length_ticks = 960, .pitch = 60});
  return s;
}

// GoogleTest creates a new fixture for each test, so a test may damage templates_ without touching
// the others. Such edits must come before build(), which takes the template sources at the moment
// it is called.
class BuildLiveSet : public ::testing::Test {
 protected:
  // With `copied` left empty, a pad that names a sample file counts as missing its sample. Tests
  // that need a sounding pad pass a map keyed by the sample text exactly as the pad spells it.
  Result<LiveSetBuild> build(const Preset& preset, const MeasuredSamples& copied = {}) {
    return build_live_set(templates_.sources(), preset, project_, copied);
  }

  testing::MiniTemplates templates_ = testing::mini_templates();
  // Only a path: samples are measured by hand in these tests, so the folder need not exist.
  const fs::path project_ = "/Music/Kit Project";
};

// The returned element points into the build's document, so the build must outlive it.
Element live_set(const LiveSetBuild& b) { return find_path(b.document.document_element(), "LiveSet"); }

// Copies the child handles into a vector, because the tests need a count and access by index,
// which the linked child range does not offer.
std::vector<Element> children(Element parent) {
  std::vector<Element> out;
  for (Element c : parent.children()) out.push_back(c);
  return out;
}

// Pads 0, 5 and 12 leave gaps in the grid, and only used pads get tracks. The letter is the row
// and the digit the column plus one: 5 = 1 * 4 + 1 gives B2, and 12 = 3 * 4 + 0 gives D1.
TEST_F(BuildLiveSet, PadsBecomeNamedTracksBeforeTheReturns) {
  Preset preset;
  preset.pads[0] = pad_with("/kick.wav");
  preset.pads[5] = pad_with("snare.wav");
  preset.pads[12] = pad_with("/Drums/hat.wav");
  auto b = build(preset);
  ASSERT_TRUE(b.has_value()) << b.error();
  const auto tracks = children(find_path(live_set(*b), "Tracks"));
  // An assertion rather than an expectation, since the lines below index into the list: three pad
  // tracks and two more that follow them.
  ASSERT_EQ(tracks.size(), 5u);
  const char* names[] = {"A1 kick (missing sample)", "B2 snare (missing sample)", "D1 hat (missing sample)"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_STREQ(tracks[i].name(), "MidiTrack");
    // Track ids run on from 100 in pad order, regardless of the gaps between pad indexes.
    EXPECT_EQ(attribute(tracks[i], "Id"), std::to_string(100 + i));
    EXPECT_EQ(child_value(tracks[i], "Name/EffectiveName"), names[i]);
    EXPECT_EQ(child_value(tracks[i], "Name/UserName"), names[i]);
  }
  EXPECT_STREQ(tracks[3].name(), "ReturnTrack");
  EXPECT_EQ(b->silent_tracks, std::vector<std::string>(std::begin(names), std::end(names)));
}

// The set still needs one scene when nothing is played, yet scene_count stays 0. The count and the
// number of Scene elements therefore differ in this case.
TEST_F(BuildLiveSet, NoSequencesGiveOneUnnamedSceneAndOneSlotPerList) {
  Preset preset;
  // A lone slash names no file, so the track reads "(no sample)" instead of "(missing sample)".
  preset.pads[0] = pad_with("/");
  auto b = build(preset);
  ASSERT_TRUE(b.has_value()) << b.error();
  EXPECT_EQ(b->scene_count, 0u);
  const auto scenes = children(find_path(live_set(*b), "Scenes"));
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(child_value(scenes[0], "Name"), "");
  const Element track = find_path(live_set(*b), "Tracks/MidiTrack");
  EXPECT_EQ(child_value(track, "Name/EffectiveName"), "A1 (no sample)");
  // Both lists must hold as many slots as the set has scenes, so each is checked separately.
  for (const char* list : {"DeviceChain/MainSequencer/ClipSlotList", "DeviceChain/FreezeSequencer/ClipSlotList"}) {
    const auto slots = children(find_path(track, list));
    ASSERT_EQ(slots.size(), 1u) << list;
    EXPECT_FALSE(find_path(slots[0], "ClipSlot/Value").first_child()) << "the example clip is dropped";
  }
  // Only the track's three pointee ids were handed out.
  EXPECT_EQ(child_value(live_set(*b), "NextPointeeId"), "1003");
  // Ids start at 1000 and the pan target takes the first. Three handed out, 1000 to 1002, leave
  // 1003 as the next.
  EXPECT_EQ(attribute(find_path(track, "DeviceChain/Mixer/Pan/AutomationTarget"), "Id"), "1000");
}

// Parameters are in thousandths and get limited after scaling: panpos 2000 would be 2 and becomes
// 1, fx2send 250 becomes 0.25. A send that is absent, zero or negative gets the same small
// positive floor, not 0.
TEST_F(BuildLiveSet, MixerPanAndSendLevels) {
  const struct {
    ParamMap params;
    const char* pan;
    // The sends cross over: fx2send feeds holder 0 and fx1send feeds holder 1. The second case
    // uses different values for the two, so a swap would show.
    const char* reverb;  // holder Id 0
    const char* delay;   // holder Id 1
  } cases[] = {
      {{}, "0", "0.0003162277571", "0.0003162277571"},
      {{{"panpos", "2000"}, {"fx1send", "1500"}, {"fx2send", "250"}}, "1", "0.25", "1"},
      {{{"panpos", "-500"}, {"fx1send", "0"}, {"fx2send", "-3"}}, "-0.5", "0.0003162277571", "0.0003162277571"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::described(c.params));
    Preset preset;
    preset.pads[0] = pad_with("/x.wav", c.params);
    auto b = build(preset);
    ASSERT_TRUE(b.has_value()) << b.error();
    const Element mixer = find_path(live_set(*b), "Tracks/MidiTrack/DeviceChain/Mixer");
    EXPECT_EQ(child_value(mixer, "Pan/Manual"), c.pan);
    const auto holders = children(find_path(mixer, "Sends"));
    EXPECT_EQ(child_value(holders[0], "Send/Manual"), c.reverb);
    EXPECT_EQ(child_value(holders[1], "Send/Manual"), c.delay);
  }
}

// Text that is not a positive finite number falls back to 120, and so does a leading blank. A
// usable number out of range is limited instead: 5 becomes 20 and 5000 becomes 999.
TEST_F(BuildLiveSet, TempoGoesToMixerAndItsEnvelopeOnly) {
  const struct {
    std::optional<const char*> globtempo;
    const char* written;
  } cases[] = {{"98.5", "98.5"}, {std::nullopt, "120"}, {" 128", "120"}, {"nan", "120"}, {"inf", "120"},
               {"-5", "120"},    {"0", "120"},          {"5", "20"},     {"5000", "999"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.globtempo.value_or("(none)"));
    Preset preset;
    preset.pads[0] = pad_with("/x.wav");
    // The key is left out altogether for std::nullopt, so that case covers an absent global and
    // not an empty one.
    if (c.globtempo) preset.globals["globtempo"] = *c.globtempo;
    auto b = build(preset);
    ASSERT_TRUE(b.has_value()) << b.error();
    const Element master = find_path(live_set(*b), "MasterTrack");
    EXPECT_EQ(child_value(master, "DeviceChain/Mixer/Tempo/Manual"), c.written);
    const auto envelopes = children(find_path(master, "AutomationEnvelopes/Envelopes"));
    // The tempo is stored twice, as the mixer's manual value and as the event in its envelope, and
    // the two must agree.
    EXPECT_EQ(attribute(find_descendant(envelopes[0], "FloatEvent"), "Value"), c.written);
    EXPECT_EQ(attribute(find_descendant(envelopes[1], "FloatEvent"), "Value"), "1") << "other envelope untouched";
  }
}

// A set may call this track MasterTrack or MainTrack, and the builder must find the tempo under
// either name.
TEST_F(BuildLiveSet, MainTrackIsUsedWhenTheSetHasOne) {
  std::string& set = templates_.live_empty;
  // Renames opening and closing tags alike, which keeps the XML well formed. The loop ends because
  // the new name does not contain the old one; 11 is the length of "MasterTrack".
  for (auto at = set.find("MasterTrack"); at != std::string::npos; at = set.find("MasterTrack"))
    set.replace(at, 11, "MainTrack");
  Preset preset;
  preset.pads[0] = pad_with("/x.wav");
  preset.globals["globtempo"] = "100";
  auto b = build(preset);
  ASSERT_TRUE(b.has_value()) << b.error();
  EXPECT_EQ(child_value(live_set(*b), "MainTrack/DeviceChain/Mixer/Tempo/Manual"), "100");
}

// Each case damages one spot in the template and expects the error to name the track and the full
// path that was looked up.
TEST_F(BuildLiveSet, TemplateFaultsGiveTheirTexts) {
  const struct {
    std::string_view from, to;
    const char* error;
  } cases[] = {
      {R"(<AutomationTarget Id="8">)", R"(<AutomationTarget>)",
       "MasterTrack template: the tempo's AutomationTarget has no Id"},
      {"Mixer>", "Mixer2>", "MidiTrack template: element DeviceChain/Mixer/Pan/Manual not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    // A new copy for each case, so that the damage of one does not carry into the next. This is
    // why the fixture's build() is not used here.
    auto t = testing::mini_templates();
    // The search resumes behind the replacement, so replaced text is not scanned again.
    for (auto at = t.live_empty.find(c.from); at != std::string::npos; at = t.live_empty.find(c.from, at + c.to.size()))
      t.live_empty.replace(at, c.from.size(), c.to);
    Preset preset;
    preset.pads[0] = pad_with("/x.wav");
    const auto b = build_live_set(t.sources(), preset, project_, {});
    ASSERT_FALSE(b.has_value());
    EXPECT_EQ(b.error(), c.error);
  }
}

// Each slot list in the template must hold at least one ClipSlot; an empty one is reported, not
// filled in.
TEST_F(BuildLiveSet, EmptySlotListIsAnError) {
  auto& set = templates_.live_empty;
  // The offset just behind the opening tags, so that the erase below removes the list's content
  // and keeps both of its tags.
  const auto list =
      set.find("<FreezeSequencer><ClipSlotList>") + std::string_view("<FreezeSequencer><ClipSlotList>").size();
  set.erase(list, set.find("</ClipSlotList></FreezeSequencer>", list) - list);
  Preset preset;
  preset.pads[0] = pad_with("/x.wav");
  EXPECT_EQ(build(preset).error(),
            "MidiTrack template: element DeviceChain/FreezeSequencer/ClipSlotList/ClipSlot not found");
}

// Pad 0 is played by a sequence, while pads 1 and 2 are clip pads that no sequence plays. Pad 1
// has a sample and needs a scene of its own to be launched from, which makes Main plus one unnamed
// scene.
TEST_F(BuildLiveSet, ClipPadNobodyPlaysGetsAnExtraScene) {
  Preset preset;
  preset.pads[0] = pad_with("./kick.wav");
  preset.pads[1] = pad_with("./loop.wav", {{"cellmode", "1"}});
  preset.pads[2] = pad_with("./gone.wav", {{"cellmode", "1"}});
  preset.sequences.push_back(sequence_on(0, 0, 0));
  // Pad 2's "./gone.wav" is left out on purpose, which is what makes it a missing sample.
  const MeasuredSamples copied{{"./loop.wav", testing::measured_sample(project_ / "loop.wav", 44100)}};
  auto b = build(preset, copied);
  ASSERT_TRUE(b.has_value()) << b.error();
  EXPECT_EQ(b->scene_count, 2u);
  const auto scenes = children(find_path(live_set(*b), "Scenes"));
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(child_value(scenes[0], "Name"), "Main");
  EXPECT_EQ(child_value(scenes[1], "Name"), "");

  const auto tracks = children(find_path(live_set(*b), "Tracks"));
  EXPECT_STREQ(tracks[1].name(), "AudioTrack");
  const auto audio_slots = children(find_path(tracks[1], "DeviceChain/MainSequencer/ClipSlotList"));
  // The clip belongs in the extra scene only; in Main the pad is silent because no sequence plays
  // it.
  EXPECT_FALSE(find_descendant(audio_slots[0], "AudioClip"));
  EXPECT_TRUE(find_descendant(audio_slots[1], "AudioClip"));
  EXPECT_EQ(child_value(audio_slots[0], "HasStop"), "true");

  // The missing clip pad stays silent and its slots stay empty; the extra scene has no stop buttons.
  EXPECT_EQ(child_value(tracks[2], "Name/EffectiveName"), "A3 gone (missing sample)");
  const auto gone_slots = children(find_path(tracks[2], "DeviceChain/MainSequencer/ClipSlotList"));
  EXPECT_FALSE(find_descendant(gone_slots[1], "AudioClip"));
  EXPECT_EQ(child_value(gone_slots[1], "HasStop"), "false");
  const auto midi_slots = children(find_path(tracks[0], "DeviceChain/MainSequencer/ClipSlotList"));
  // A missing sample does not cost the track its notes: pad 0 keeps its MIDI clip although it is
  // listed as silent.
  EXPECT_TRUE(find_descendant(midi_slots[0], "MidiClip"));
  EXPECT_EQ(child_value(midi_slots[0], "HasStop"), "true");
  EXPECT_EQ(child_value(midi_slots[1], "HasStop"), "false");
  const auto freeze_slots = children(find_path(tracks[0], "DeviceChain/FreezeSequencer/ClipSlotList"));
  EXPECT_EQ(child_value(freeze_slots[1], "HasStop"), "false");
  EXPECT_EQ(b->silent_tracks, (std::vector<std::string>{"A1 kick (missing sample)", "A3 gone (missing sample)"}));
}

// Pad 1 is a clip pad with a main sequence, so its clip already has a scene. An extra scene would
// raise the count to 3.
TEST_F(BuildLiveSet, ClipPadPlayedBySequenceNeedsNoExtraScene) {
  Preset preset;
  preset.pads[1] = pad_with("./loop.wav", {{"cellmode", "1"}});
  preset.sequences.push_back(sequence_on(0, 1, 0));
  preset.sequences.push_back(sequence_on(0, 0, 1));  // a variation of an empty grid cell plays nothing
  const MeasuredSamples copied{{"./loop.wav", testing::measured_sample(project_ / "loop.wav", 44100)}};
  auto b = build(preset, copied);
  ASSERT_TRUE(b.has_value()) << b.error();
  EXPECT_EQ(b->scene_count, 2u);  // Main, and Variation 2 which replays the main sequence of pad 1
  const auto slots = children(find_path(live_set(*b), "Tracks/AudioTrack/DeviceChain/MainSequencer/ClipSlotList"));
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_TRUE(find_descendant(slots[0], "AudioClip"));
  EXPECT_TRUE(find_descendant(slots[1], "AudioClip"));
}

// The global is in thousandths, so 500 is written as 0.5. Without it the device's feedback reads
// 0.
TEST_F(BuildLiveSet, DelayIsConfiguredOnlyWithFeedback) {
  for (const bool with_feedback : {false, true}) {
    SCOPED_TRACE(with_feedback ? "with feedback" : "without feedback");
    Preset preset;
    preset.pads[0] = pad_with("/x.wav");
    if (with_feedback) preset.globals["delay.feedback"] = "500";
    auto b = build(preset);
    ASSERT_TRUE(b.has_value()) << b.error();
    const Element delay = find_descendant(live_set(*b), "Delay");
    EXPECT_EQ(child_value(delay, "Feedback/Manual"), with_feedback ? "0.5" : "0");
  }
}

// Two builds share one set of templates, so the first must leave them unchanged, and id counters
// must start over for each build. Comparing the whole text catches any drift.
TEST_F(BuildLiveSet, SameInputGivesSameDocument) {
  Preset preset;
  preset.pads[0] = pad_with("/x.wav");
  preset.pads[3] = pad_with("./loop.wav", {{"cellmode", "1"}});
  preset.sequences.push_back(sequence_on(0, 0, 0));
  const MeasuredSamples copied{{"./loop.wav", testing::measured_sample(project_ / "loop.wav", 44100)}};
  auto first = build(preset, copied);
  auto second = build(preset, copied);
  ASSERT_TRUE(first.has_value() && second.has_value());
  EXPECT_EQ(write_document(first->document.document_element()), write_document(second->document.document_element()));
}

}  // namespace
}  // namespace tessel

namespace tessel {
namespace {

// The pads sit at indexes 0, 1000 and so on up to 64000, which shows that the limit counts pads
// and does not look at the highest index.
TEST(BuildLiveSetLimits, TooManyPadsIsAnErrorNotAHugeSet) {
  Preset preset;
  for (PadIndex i = 0; i < 65; ++i) preset.pads[i * 1000].sample = "/x.wav";
  const auto b = build_live_set(testing::mini_templates().sources(), preset, "/tmp", {});
  ASSERT_FALSE(b.has_value());
  EXPECT_EQ(b.error(), "preset.xml has 65 pads; a set takes at most 64");
}

}  // namespace
}  // namespace tessel

namespace tessel {
namespace {

// The limit is on pads times scenes: 17 * 1024 = 17408 is too many, though 17 pads alone are well
// under the pad limit.
TEST(BuildLiveSetLimits, TooManySlotsIsAnErrorNotAHugeSet) {
  Preset preset;
  for (PadIndex i = 0; i < 17; ++i) preset.pads[i].sample = "/x.wav";
  for (std::int64_t v = 0; v < 1024; ++v) {
    NoteSequence s;
    s.pad = 0;
    // A distinct sublayer for each sequence gives each one its own scene, 1024 in all.
    s.seqsublayer = v;
    s.events.push_back({.is_note = true});
    preset.sequences.push_back(s);
  }
  const auto b = build_live_set(testing::mini_templates().sources(), preset, "/tmp", {});
  ASSERT_FALSE(b.has_value());
  EXPECT_EQ(b.error(), "preset.xml has 17 pads and 1024 scenes; a set takes at most 16384 clip slots per list");
  // Without the seventeenth pad the product is 16 * 1024 = 16384, exactly the limit, which must
  // still be accepted.
  preset.pads.erase(16);
  EXPECT_TRUE(build_live_set(testing::mini_templates().sources(), preset, "/tmp", {}).has_value());
}

}  // namespace
}  // namespace tessel
