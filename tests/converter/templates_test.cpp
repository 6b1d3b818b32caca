// Loading the template documents and cutting out the patterns.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "document/ids.h"
#include "document/template_paths.h"
#include "document/templates.h"
#include "document/xml_writer.h"
#include "preset/settings.h"
#include "support/mini_templates.h"

namespace tessel {
namespace {

void replace(std::string& text, std::string_view from, std::string_view to) {
  const auto at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

TEST(LoadTemplates, CutsEveryPatternFromMiniTemplates) {
  const auto t = testing::mini_templates();
  auto loaded = load_templates(t.sources());
  ASSERT_TRUE(loaded.has_value()) << loaded.error();
  EXPECT_EQ(loaded->first_id, 1000);
  EXPECT_STREQ(loaded->midi_track.root().name(), "MidiTrack");
  EXPECT_STREQ(loaded->audio_track.root().name(), "AudioTrack");
  EXPECT_STREQ(loaded->scene.root().name(), "Scene");
  EXPECT_STREQ(loaded->midi_clip.root().name(), "MidiClip");
  EXPECT_STREQ(loaded->audio_clip.root().name(), "AudioClip");
  EXPECT_STREQ(loaded->devices.sample_part.root().name(), "MultiSamplePart");
  // The MIDI track pattern still holds its example clip: it was copied before any edit.
  EXPECT_TRUE(find_descendant(loaded->midi_track.root(), "MidiClip"));
}

TEST(LoadTemplates, MissingPatternsGiveTheirTexts) {
  using Doc = std::string testing::MiniTemplates::*;
  const struct {
    Doc doc;
    std::string_view from, to;
    const char* error;
  } cases[] = {
      {&testing::MiniTemplates::simpler, "OriginalSimpler", "Simpler2", "Simpler template"},
      {&testing::MiniTemplates::sampler, "MultiSampler", "Sampler2", "Sampler template"},
      {&testing::MiniTemplates::simpler_with_sample, "MultiSamplePart", "Part2", "MultiSamplePart template"},
      {&testing::MiniTemplates::live_empty, "MidiClip", "Clip2", "MidiClip template"},
      {&testing::MiniTemplates::live_empty, "LiveSet", "Set2", "element LiveSet not found"},
      {&testing::MiniTemplates::live_empty, "MidiTrack", "Track2", "MidiTrack template"},
      {&testing::MiniTemplates::live_empty, "AudioTrack", "Track3", "AudioTrack template"},
      {&testing::MiniTemplates::live_empty, "Scene", "Stage", "Scene template"},
      {&testing::MiniTemplates::live_empty, "NextPointeeId", "NextId", "NextPointeeId"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    auto t = testing::mini_templates();
    std::string& text = t.*c.doc;
    while (text.find(c.from) != std::string::npos) replace(text, c.from, c.to);
    const auto loaded = load_templates(t.sources());
    ASSERT_FALSE(loaded.has_value());
    EXPECT_EQ(loaded.error(), c.error);
  }
}

TEST(LoadTemplates, FirstMidiTrackIsFoundWhereverItStands) {
  auto t = testing::mini_templates();
  // Move the audio track in front of the MIDI track.
  const auto audio_at = t.live_empty.find("<AudioTrack");
  const auto audio_end = t.live_empty.find("</AudioTrack>") + std::string_view("</AudioTrack>").size();
  const std::string audio = t.live_empty.substr(audio_at, audio_end - audio_at);
  t.live_empty.erase(audio_at, audio.size());
  t.live_empty.insert(t.live_empty.find("<MidiTrack"), audio);
  auto loaded = load_templates(t.sources());
  ASSERT_TRUE(loaded.has_value()) << loaded.error();
  EXPECT_EQ(attribute(loaded->midi_track.root(), "Id"), "10");
}

TEST(LoadTemplates, NextPointeeIdAcceptsSignButNoFraction) {
  const struct {
    const char* value;
    std::optional<std::int64_t> id;
  } cases[] = {
      {"+22153", 22153},     {"-5", -5},          {"22153.0", std::nullopt}, {"", std::nullopt}, {"+-1", std::nullopt},
      {"12a", std::nullopt}, {" 1", std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    auto t = testing::mini_templates();
    replace(t.live_empty, "<NextPointeeId Value=\"1000\" />",
            std::string("<NextPointeeId Value=\"") + c.value + "\" />");
    const auto loaded = load_templates(t.sources());
    if (c.id) {
      ASSERT_TRUE(loaded.has_value());
      EXPECT_EQ(loaded->first_id, *c.id);
    } else {
      EXPECT_EQ(loaded.error(), "NextPointeeId");
    }
  }
}

TEST(LoadTemplates, MalformedDocumentGivesReaderText) {
  auto t = testing::mini_templates();
  t.audio_clip = "<AudioClip>";
  const auto loaded = load_templates(t.sources());
  ASSERT_FALSE(loaded.has_value());
  EXPECT_FALSE(loaded.error().empty());
}

}  // namespace
}  // namespace tessel

namespace tessel {
namespace {

std::size_t pointee_count(Element root) { return NumberedPattern(Fragment::copy_of(root)).id_count(); }

TEST(EmbeddedTemplates, LoadWithPatternsLiveWouldAccept) {
  auto t = load_templates(embedded_templates());
  ASSERT_TRUE(t.has_value()) << t.error();
  EXPECT_EQ(t->first_id, 22153);
  const Element root = t->document.document_element();
  EXPECT_EQ(attribute(root, "MinorVersion"), "11.0_434");
  EXPECT_EQ(attribute(root, "Creator"), "Ableton Live 11.1d1");

  const struct {
    const char* what;
    Element pattern;
    std::size_t pointees;
  } cases[] = {
      {"MIDI track", t->midi_track.root(), 156},         {"audio track", t->audio_track.root(), 30},
      {"Simpler", t->devices.simpler.root(), 191},       {"Sampler", t->devices.sampler.root(), 191},
      {"sample part", t->devices.sample_part.root(), 0}, {"MIDI clip", t->midi_clip.root(), 0},
      {"audio clip", t->audio_clip.root(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(pointee_count(c.pattern), c.pointees) << c.what;

  // Every pointee id of the empty set is below NextPointeeId.
  std::int64_t highest = 0;
  std::vector<Element> pending{root};
  while (!pending.empty()) {
    const Element e = pending.back();
    pending.pop_back();
    if (is_pointee_bearing(e)) highest = std::max<std::int64_t>(highest, std::stoll(*attribute(e, "Id")));
    for (Element c : e.children()) pending.push_back(c);
  }
  EXPECT_LT(highest, t->first_id);
}

// The builders write only what differs from a fresh set; these levels they take for granted.
TEST(EmbeddedTemplates, HoldTheLevelsTheBuildersShare) {
  auto t = load_templates(embedded_templates());
  ASSERT_TRUE(t.has_value()) << t.error();
  const std::string tempo = format_real(kTempo.fallback);
  EXPECT_EQ(child_value(t->live_set, "MasterTrack/DeviceChain/Mixer/Tempo/Manual"), tempo);
  EXPECT_EQ(child_value(t->midi_track.root(), "DeviceChain/Mixer/Sends/TrackSendHolder/Send/Manual"),
            format_real(kMinGain));
  for (const Element device : {t->devices.simpler.root(), t->devices.sampler.root()}) {
    EXPECT_EQ(child_value(device, "VolumeAndPan/Volume/Manual"), format_real(kPadGainOffsetDb)) << device.name();
  }
}

}  // namespace
}  // namespace tessel

namespace tessel {
namespace {

// The embedded template texts, owned, so that a test can break one.
struct TemplateTexts {
  std::string live_empty, simpler, sampler, simpler_with_sample, audio_clip, drum_rack;

  EmbeddedTemplates sources() const {
    return {live_empty, simpler, sampler, simpler_with_sample, audio_clip, drum_rack};
  }
};

TemplateTexts embedded_texts() {
  const EmbeddedTemplates e = embedded_templates();
  return {std::string(e.live_empty),          std::string(e.simpler_default), std::string(e.sampler_default),
          std::string(e.simpler_with_sample), std::string(e.audio_clip),      std::string(e.drum_rack)};
}

// Loads the set's templates and then the Drum Rack's, as a build that makes a kit does.
Result<void> load_with_drum_rack(const EmbeddedTemplates& sources) {
  auto loaded = load_templates(sources);
  if (!loaded) return fail(loaded.error());
  return load_drum_rack(*loaded, sources.drum_rack);
}

// Where a test breaks each pattern: one instance of it in one template text. Tracks are broken on
// the audio track and slots on a freeze slot, so that no MIDI clip goes with them.
struct Instance {
  std::string TemplateTexts::*text;
  std::function<Element(Element)> find;  // from the document element
};

Instance instance_of(Pattern pattern) {
  const auto at = [](std::string path) { return [path](Element root) { return find_path(root, path); }; };
  const auto descendant = [](std::string name) { return [name](Element root) { return find_descendant(root, name); }; };
  switch (pattern) {
    case Pattern::device:
      return {&TemplateTexts::simpler, at("OriginalSimpler")};
    case Pattern::sample_part:
      return {&TemplateTexts::simpler_with_sample, descendant("MultiSamplePart")};
    case Pattern::sample_ref:
      return {&TemplateTexts::simpler_with_sample,
              [](Element root) { return find_path(find_descendant(root, "MultiSamplePart"), "SampleRef"); }};
    case Pattern::clip:
    case Pattern::audio_clip:
      return {&TemplateTexts::audio_clip, [](Element root) { return root; }};
    case Pattern::midi_clip:
      return {&TemplateTexts::live_empty, descendant("MidiClip")};
    case Pattern::track:
      return {&TemplateTexts::live_empty, at("LiveSet/Tracks/AudioTrack")};
    case Pattern::send_holder:
      return {&TemplateTexts::live_empty, at("LiveSet/Tracks/AudioTrack/DeviceChain/Mixer/Sends/TrackSendHolder")};
    case Pattern::clip_slot:
      return {&TemplateTexts::live_empty,
              at("LiveSet/Tracks/MidiTrack/DeviceChain/FreezeSequencer/ClipSlotList/ClipSlot")};
    case Pattern::scene:
      return {&TemplateTexts::live_empty, at("LiveSet/Scenes/Scene")};
    case Pattern::live_set:
      return {&TemplateTexts::live_empty, at("LiveSet")};
    case Pattern::master_track:
      return {&TemplateTexts::live_empty, at("LiveSet/MasterTrack")};
    case Pattern::delay:
      return {&TemplateTexts::live_empty, descendant("Delay")};
    case Pattern::drum_rack:
      return {&TemplateTexts::drum_rack, [](Element root) { return root; }};
    case Pattern::drum_branch:
      return {&TemplateTexts::drum_rack, at("Branches/DrumBranch")};
    case Pattern::branch_send:
      return {&TemplateTexts::drum_rack, at("Branches/DrumBranch/MixerDevice/SendInfos/AudioBranchSendInfo")};
    case Pattern::return_branch:
      return {&TemplateTexts::drum_rack, at("ReturnBranches/ReturnBranch")};
  }
  return {};
}

// Removes the element at `path` below `element` with its siblings of the same name, so that no
// later sibling stands in for it.
void remove_all_at(Element element, std::string_view path) {
  const Element found = find_path(element, path);
  ASSERT_TRUE(found) << path;
  Element parent = found.parent();
  const std::string name = found.name();
  while (const Element same = parent.child(name.c_str())) parent.remove_child(same);
}

// Each listed path is found in an embedded template, removed, and the load then fails naming it.
TEST(TemplatePaths, ATemplateLackingAnyListedPathFailsToLoadNamingIt) {
  // Without these the patterns that hold them cannot be cut out: the load fails on that first.
  const std::map<std::string_view, std::string_view> earlier_errors = {
      {paths::live_set::tracks.path, "MidiClip template"},
      {paths::live_set::scenes.path, "Scene template"},
      {paths::drum_rack::branches.path, "DrumBranch template"}};
  for (const ListedPath& listed : kTemplatePaths) {
    SCOPED_TRACE(listed.path);
    TemplateTexts texts = embedded_texts();
    const Instance where = instance_of(listed.pattern);
    pugi::xml_document doc;
    ASSERT_TRUE(parse_template(texts.*where.text, doc));
    remove_all_at(where.find(doc.document_element()), listed.path);
    texts.*where.text = write_document(doc.document_element());

    const auto loaded = load_with_drum_rack(texts.sources());
    ASSERT_FALSE(loaded.has_value());
    const auto earlier = earlier_errors.find(listed.path);
    if (earlier != earlier_errors.end()) {
      EXPECT_EQ(loaded.error(), earlier->second);
    } else {
      EXPECT_TRUE(loaded.error().ends_with("element " + std::string(listed.path) + " not found") ||
                  loaded.error() == listed.path)
          << loaded.error();
    }
  }
}

TEST(TemplatePaths, ABrokenTemplateIsNamedWithThePathItLacks) {
  auto t = testing::mini_templates();
  replace(t.sampler, "<FadeInTime>", "<FadeIn>");
  replace(t.sampler, "</FadeInTime>", "</FadeIn>");
  const auto loaded = load_templates(t.sources());
  ASSERT_FALSE(loaded.has_value());
  EXPECT_EQ(loaded.error(), "Sampler template: element VolumeAndPan/OneShotEnvelope/FadeInTime/Manual not found");
}

}  // namespace
}  // namespace tessel
