// Converting a preset again into its project: left as it is, without a byte written, exactly when
// nothing it was built from changed; converted again (or refused, as before) when anything did.
#include <chrono>
#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "driver/app_protocol.h"
#include "driver/convert.h"
#include "driver/written_files.h"
#include "files/file_status.h"
#include "files/folder.h"
#include "support/files.h"
#include "support/preset_folder.h"
#include "support/wav.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;
using testing::write_file;

// A card with the preset Presets/Kit, which plays a card sample, a sample of its own, a card
// sample not there yet and a name that leads off the card; and the project it is converted into.
struct Card {
  testing::TempDir dir;
  fs::path kit = dir / "Card/Presets/Kit";
  fs::path project = dir / "out/Kit Project";
  std::optional<std::string> name;  // the project name given
  ConvertOptions options;

  Card() {
    write_file(dir / "Card/Samples/Kick.wav", testing::tiny_wav());
    write_file(kit / "Snare.wav", testing::tiny_wav(12));
    write_preset("120");
  }

  void write_preset(std::string_view tempo) {
    write_file(kit / "preset.xml",
               testing::preset_xml(
                   testing::sample_cell(0, 0, "\\Samples\\Kick.wav") + testing::sample_cell(0, 1, ".\\Snare.wav") +
                   testing::sample_cell(1, 0, "\\Samples\\Late.wav") + testing::sample_cell(1, 1, "/../Away.wav") +
                   R"(<cell type="song"><params globtempo=")" + std::string(tempo) + R"("/></cell>)"));
  }

  Result<ConversionSummary> convert() const { return convert_preset(kit, project, name, options); }
};

// Moves the modification time of `path` on by two seconds (FAT keeps times in steps of two).
void touch(const fs::path& path) { fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(2)); }

// Every entry below `folder` (Ableton Project Info included) with its content and modification
// time: two snapshots are equal only when nothing below the folder was written.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
  std::map<std::string, std::string> entries;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    const std::chrono::nanoseconds since = entry.last_write_time().time_since_epoch();
    const std::string time = std::to_string(since.count());
    entries[entry.path().lexically_relative(folder).generic_string()] =
        time + (entry.is_regular_file() ? " " + testing::read_file(entry.path()) : "/");
  }
  return entries;
}

// Rewrites the project's record as though another version of the converter had built its set.
void built_by_another_converter(const Card& card) {
  const Result<Folder> info = Folder::open(card.project / "Ableton Project Info");
  ASSERT_TRUE(info) << info.error();
  WrittenFiles record = WrittenFiles::load(*info);
  const SetBuild* build = record.build("Kit.als");
  ASSERT_TRUE(build != nullptr && build->summary);
  SetSources sources = build->sources;
  sources.converter = "0.0.9";
  record.set_build("Kit.als", sources, *build->summary);
  ASSERT_TRUE(record.save(*info));
}

// Leaves the project as a run ends that was about to put another set in place: the record expects
// it beside the set there.
void left_unfinished(const Card& card) {
  const Result<Folder> info = Folder::open(card.project / "Ableton Project Info");
  ASSERT_TRUE(info) << info.error();
  WrittenFiles record = WrittenFiles::load(*info);
  record.expect("Kit.als", 4, content_checksum("set!"));
  ASSERT_TRUE(record.save(*info));
}

// Makes the card a copy of itself elsewhere, every file with its size and time, and converts the
// copy's Kit: the same sources, by place, size and time, but another preset.
void another_card_alike(Card& card) {
  const fs::path copy = card.dir / "Copy";
  fs::copy(card.dir / "Card", copy, fs::copy_options::recursive);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(card.dir / "Card"))
    if (entry.is_regular_file())
      fs::last_write_time(copy / entry.path().lexically_relative(card.dir / "Card"), entry.last_write_time());
  card.kit = copy / "Presets/Kit";
}

// Rewrites the project's record as a run leaves it that replaced a copy and then failed: the copy
// now comes from another file than the set was built from.
void copy_replaced_by_a_failed_run(const Card& card) {
  const Result<Folder> info = Folder::open(card.project / "Ableton Project Info");
  ASSERT_TRUE(info) << info.error();
  WrittenFiles record = WrittenFiles::load(*info);
  const Result<FileStatus> copy = file_status(card.project / "Snare.wav");
  ASSERT_TRUE(copy) << copy.error();
  record.add("Snare.wav", *copy, std::nullopt, SourceStamp{"Presets/Kit/Snare.wav", copy->size, 1});
  ASSERT_TRUE(record.save(*info));
}

enum class Outcome { unchanged, converted, refused };

struct Case {
  const char* what;
  std::function<void(Card&)> change;
  Outcome outcome;
};

TEST(UnchangedSet, OnlyAPresetWhoseSourcesAndProjectAreAsRecordedIsLeftAsItIs) {
  const Case cases[] = {
      {"nothing changed", [](Card&) {}, Outcome::unchanged},
      {"the preset's own sample touched", [](Card& c) { touch(c.kit / "Snare.wav"); }, Outcome::converted},
      {"a card sample rewritten", [](Card& c) { write_file(c.dir / "Card/Samples/Kick.wav", testing::tiny_wav(9)); },
       Outcome::converted},
      {"a sample that was missing is there now",
       [](Card& c) { write_file(c.dir / "Card/Samples/Late.wav", testing::tiny_wav(5)); }, Outcome::converted},
      {"a sample gone", [](Card& c) { fs::remove(c.kit / "Snare.wav"); }, Outcome::converted},
      {"preset.xml edited", [](Card& c) { c.write_preset("133"); }, Outcome::converted},
      {"preset.xml touched", [](Card& c) { touch(c.kit / "preset.xml"); }, Outcome::converted},
      {"preset.xml broken", [](Card& c) { write_file(c.kit / "preset.xml", "<document>"); }, Outcome::refused},
      {"another option", [](Card& c) { c.options.drum_rack = true; }, Outcome::converted},
      {"another converter", built_by_another_converter, Outcome::converted},
      {"the set gone from the project", [](Card& c) { fs::remove(c.project / "Kit.als"); }, Outcome::converted},
      {"a copy gone from the project", [](Card& c) { fs::remove(c.project / "Snare.wav"); }, Outcome::converted},
      {"a copy changed in the project", [](Card& c) { write_file(c.project / "Snare.wav", "mine"); }, Outcome::refused},
      {"the set changed in the project", [](Card& c) { write_file(c.project / "Kit.als", "mine"); }, Outcome::refused},
      {"the project moved",
       [](Card& c) {
         fs::rename(c.project, c.dir / "moved");
         c.project = c.dir / "moved";
       },
       Outcome::converted},
      {"a run before ended unfinished", left_unfinished, Outcome::converted},
      {"a copy replaced by a run that failed", copy_replaced_by_a_failed_run, Outcome::converted},
      {"another preset alike on another card", another_card_alike, Outcome::converted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Card card;
    const Result<ConversionSummary> first = card.convert();
    ASSERT_TRUE(first) << first.error();
    ASSERT_FALSE(first->unchanged);
    const std::map<std::string, std::string> before = snapshot(card.project);
    c.change(card);
    const std::map<std::string, std::string> changed = snapshot(card.project);

    const Result<ConversionSummary> again = card.convert();
    if (c.outcome == Outcome::refused) {
      EXPECT_FALSE(again) << "refused as before";
      EXPECT_EQ(snapshot(card.project), changed) << "and nothing written";
      continue;
    }
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(again->unchanged, c.outcome == Outcome::unchanged);
    if (c.outcome == Outcome::unchanged) {
      EXPECT_EQ(snapshot(card.project), before) << "not a byte written, not even the record";
      std::string line = event_line(result_event(0, "Kit", *again));
      EXPECT_TRUE(line.ends_with(R"(,"unchanged":true})"
                                 "\n"))
          << line;
      line.erase(line.size() - std::string_view(R"(,"unchanged":true})").size() - 1);
      EXPECT_EQ(line + "}\n", event_line(result_event(0, "Kit", *first)))
          << "the summary of the conversion that wrote the set";
      continue;
    }
    EXPECT_NE(snapshot(card.project), changed) << "converted";
    // What the conversion was built from is recorded anew: the next run leaves the project as it is.
    const std::map<std::string, std::string> converted = snapshot(card.project);
    const Result<ConversionSummary> third = card.convert();
    ASSERT_TRUE(third) << third.error();
    EXPECT_TRUE(third->unchanged);
    EXPECT_EQ(snapshot(card.project), converted);
    EXPECT_EQ(third->tempo, again->tempo);
    EXPECT_EQ(third->missing_samples, again->missing_samples);
  }
}

// The summary of an unchanged set tells what its conversion told: missing samples, notes and pads.
TEST(UnchangedSet, TheSummaryIsTheConversionsOwn) {
  Card card;
  card.options.drum_rack = true;
  const Result<ConversionSummary> first = card.convert();
  ASSERT_TRUE(first) << first.error();
  const Result<ConversionSummary> again = card.convert();
  ASSERT_TRUE(again) << again.error();
  ASSERT_TRUE(again->unchanged);
  EXPECT_EQ(again->set_path, first->set_path);
  EXPECT_EQ(again->missing_samples, (std::vector<std::string>{"/../Away.wav", "/Samples/Late.wav"}));
  EXPECT_EQ(again->notes, first->notes);
  EXPECT_FALSE(again->notes.empty());
  ASSERT_EQ(again->kit.size(), first->kit.size());
  for (std::size_t i = 0; i < again->kit.size(); ++i) {
    EXPECT_EQ(again->kit[i].pad, first->kit[i].pad);
    EXPECT_EQ(again->kit[i].name, first->kit[i].name);
    EXPECT_EQ(again->kit[i].plays, first->kit[i].plays);
    EXPECT_EQ(again->kit[i].missing, first->kit[i].missing);
    EXPECT_EQ(again->kit[i].in_rack, first->kit[i].in_rack);
  }
  EXPECT_EQ(again->silent_tracks, first->silent_tracks);
  EXPECT_EQ(again->pad_count, 4u);
  EXPECT_EQ(again->tempo, "120");
}

}  // namespace
}  // namespace tessel
