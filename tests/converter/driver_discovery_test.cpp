// Finding preset folders in the locations given: order, depth, links and project names.
#include "driver/discovery.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "driver/preset_argument.h"
#include "files/path_text.h"
#include "support/files.h"
#include "support/platform.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;

// Checks how discover_presets turns a location, optionally followed by "::" and a project name,
// into a list of preset folders, and tests the helpers that split such arguments and name folders.
// A folder becomes a preset by holding a file called preset.xml, which make_preset writes. Most
// tests build a tree, run it through found and compare the resulting pairs of relative path and
// project name with a Found list. One test builds its arguments with preset_argument, so that
// joining and splitting are checked against each other.
void make_preset(const fs::path& folder) { testing::write_file(folder / "preset.xml", "<document/>"); }

// Returns the found paths relative to `base` (as generic text) with their project names.
std::vector<std::pair<std::string, std::optional<std::string>>> found(const fs::path& base,
                                                                      std::string_view suffix = "") {
  std::vector<std::pair<std::string, std::optional<std::string>>> out;
  const Result<std::vector<DiscoveredPreset>> presets = discover_presets(path_text(base) + std::string(suffix));
  // An ASSERT can't be used in a function that returns a value. The test therefore goes on after a
  // failure, and value_or below supplies an empty list so that no missing result is read.
  EXPECT_TRUE(presets) << presets.error();
  for (const DiscoveredPreset& p : presets.value_or(std::vector<DiscoveredPreset>{})) {
    // Paths are taken relative to the parent of `base`, so its own name stays in front: a preset
    // at `base` itself gives "Kit" and not ".".
    std::string relative = path_text(p.path.lexically_relative(base.parent_path()));
    if (testing::kWindows) std::ranges::replace(relative, '\\', '/');
    out.emplace_back(std::move(relative), p.name_override);
  }
  return out;
}

using Found = std::vector<std::pair<std::string, std::optional<std::string>>>;

// A location that is itself a preset ends the search, so neither the preset inside it nor the one
// in its Presets folder is listed.
TEST(DiscoverPresets, LocationThatIsAPresetYieldsOnlyItself) {
  testing::TempDir dir;
  const fs::path kit = dir / "Kit";
  make_preset(kit);
  make_preset(kit / "Inner");
  make_preset(kit / "Presets/Deep");
  EXPECT_EQ(found(kit), (Found{{"Kit", std::nullopt}}));
}

TEST(DiscoverPresets, FindsPresetsOneLevelDownInByteOrder) {
  testing::TempDir dir;
  const fs::path folder = dir / "Folder";
  // Windows names differ in more than case, and its links need privileges.
  for (const char* name : {"b", "A", "a", "\xc3\xa9", "_"})
    if (!testing::kWindows || std::string_view(name) != "a") make_preset(folder / path_from_utf8(name));
  // Presets is looked into only when no preset lies directly in the location, so this one must not
  // appear; nor must the next, which is two levels down.
  make_preset(folder / "Presets/Ignored");
  make_preset(folder / "deeper/Two");
  fs::create_directories(folder / "not-a-preset");
  // The name alone is not enough: a folder called preset.xml doesn't make its parent a preset.
  fs::create_directories(folder / "xml-is-folder/preset.xml");
  testing::write_file(folder / "plain-file", "");
  if (!testing::kWindows) fs::create_directory_symlink(folder / "b", folder / "linked");
  // Sorted by byte: "A" (0x41), "_" (0x5F), "a" (0x61), then the accented letter, whose first byte
  // is 0xC3. An order that ignores case would put "a" beside "A", ahead of "_".
  Found expected{{"Folder/A", std::nullopt}, {"Folder/_", std::nullopt},      {"Folder/a", std::nullopt},
                 {"Folder/b", std::nullopt}, {"Folder/linked", std::nullopt}, {"Folder/\xc3\xa9", std::nullopt}};
  if (testing::kWindows)
    std::erase_if(expected, [](const auto& p) { return p.first == "Folder/a" || p.first == "Folder/linked"; });
  EXPECT_EQ(found(folder), expected);
}

TEST(DiscoverPresets, FallsBackToThePresetsFolderOfACard) {
  testing::TempDir dir;
  const fs::path card = dir / "Card";
  // B is created before A, so the expected order has to come from sorting and not from creation.
  make_preset(card / "Presets/B");
  make_preset(card / "Presets/A");
  fs::create_directories(card / "Samples");
  EXPECT_EQ(found(card), (Found{{"Card/Presets/A", std::nullopt}, {"Card/Presets/B", std::nullopt}}));
}

TEST(DiscoverPresets, FindsNothingWhereThereIsNoPresetAndSaysWhyALocationCannotBeRead) {
  testing::TempDir dir;
  testing::write_file(dir / "file", "");
  fs::create_directories(dir / "empty/Presets/NoXml");
  fs::create_directories(dir / "card without presets/Samples");
  // A folder that can be read but holds no preset gives an empty list, which is a success. The
  // locations in the second loop can't be listed as folders and give an error that begins with
  // their path.
  for (const fs::path& location : {dir / "empty", dir / "card without presets"}) {
    const Result<std::vector<DiscoveredPreset>> presets = discover_presets(path_text(location));
    ASSERT_TRUE(presets) << presets.error();
    EXPECT_TRUE(presets->empty()) << location;
  }
  for (const fs::path& location : {dir / "missing", dir / "file"}) {
    const Result<std::vector<DiscoveredPreset>> presets = discover_presets(path_text(location));
    ASSERT_FALSE(presets) << location;
    EXPECT_TRUE(presets.error().starts_with(path_text(location) + ": ")) << presets.error();
  }
  EXPECT_FALSE(discover_presets(""));
}

TEST(DiscoverPresets, KeepsTheLocationAsPassed) {
  testing::TempDir dir;
  make_preset(dir / "Set/Kit");
  // The "./" at the end is deliberate: the path found must be this very text with "Kit" added, not
  // a tidied form of it.
  const std::string location = (dir / "Set/./").string();
  const Result<std::vector<DiscoveredPreset>> presets = discover_presets(location);
  ASSERT_TRUE(presets && presets->size() == 1u);
  EXPECT_EQ((*presets)[0].path.string(), location + "Kit");
}

TEST(DiscoverPresets, ReadsTheProjectNameAfterTheLastDoubleColon) {
  testing::TempDir dir;
  const fs::path kit = dir / "Kit";
  make_preset(kit);
  struct Case {
    const char* suffix;
    std::optional<std::string> name;
  };
  // Blanks around the name are cut, including the Unicode spaces U+00A0 and U+3000, and "/" and
  // ":" each become "-", so "a/b:c" gives "a-b-c". A name with nothing left after trimming counts
  // as none.
  const Case cases[] = {
      {"::  My Set  ", "My Set"}, {"::a/b:c", "a-b-c"},      {"::x:", "x-"},     {"::\u00a0\tSet\u3000", "Set"},
      {"::", std::nullopt},       {"::   \t", std::nullopt}, {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(found(kit, c.suffix), (Found{{"Kit", c.name}})) << c.suffix;
}

// Folders whose names hold "::" beside one whose name is their start: the last "::" of an argument
// separates the project name, so such a folder is named with a "::" after it (the app always puts
// one there), and a name of its own after that.
TEST(DiscoverPresets, AFolderNameWithDoubleColonsIsReadWhole) {
  if (testing::kWindows) GTEST_SKIP() << "Windows names hold no colon";
  testing::TempDir dir;
  make_preset(dir / "Live");
  make_preset(dir / "Live::Set");
  make_preset(dir / "Live:");
  struct Case {
    std::string argument;
    Found found;
  };
  // "Live:" with the name "Set" is joined to "Live:::Set", whose last "::" starts at the second
  // colon, so the location keeps its own colon. The name "A::B" must come back whole as "A--B";
  // added unchanged, its "::" would be the last one and would split the argument in the wrong
  // place.
  const Case cases[] = {
      {preset_argument(path_text(dir / "Live::Set"), ""), {{"Live::Set", std::nullopt}}},
      {preset_argument(path_text(dir / "Live::Set"), "Mine"), {{"Live::Set", "Mine"}}},
      {preset_argument(path_text(dir / "Live::Set"), "A::B"), {{"Live::Set", "A--B"}}},
      {preset_argument(path_text(dir / "Live"), "Set"), {{"Live", "Set"}}},
      {preset_argument(path_text(dir / "Live:"), "Set"), {{"Live:", "Set"}}},
      {preset_argument(path_text(dir / "Live:"), ""), {{"Live:", std::nullopt}}},
      {path_text(dir / "Live::Set"), {{"Live", "Set"}}},  // without the closing "::", a name for Live
  };
  for (const Case& c : cases) {
    const Result<std::vector<DiscoveredPreset>> presets = discover_presets(c.argument);
    ASSERT_TRUE(presets) << presets.error();
    Found seen;
    for (const DiscoveredPreset& preset : *presets)
      seen.emplace_back(path_text(preset.path.lexically_relative(dir.path())), preset.name_override);
    EXPECT_EQ(seen, c.found) << c.argument;
  }
}

TEST(PresetArgument, SplitsAtTheLastDoubleColon) {
  struct Case {
    const char* argument;
    const char* location;
    std::optional<std::string_view> name;
  };
  // No "::" at all gives no name, while a closing "::" gives an empty one, so the split keeps the
  // two apart even though discovery reports neither as a name. The single colon of a drive letter
  // doesn't split.
  const Case cases[] = {
      {"/c/Kit", "/c/Kit", std::nullopt}, {"/c/Kit::", "/c/Kit", ""}, {"/c/Kit::My Set", "/c/Kit", "My Set"},
      {"/c/a::b::x", "/c/a::b", "x"},     {"/c/a:::x", "/c/a:", "x"}, {"::x", "", "x"},
      {"C:\\Kit::x", "C:\\Kit", "x"},
  };
  for (const Case& c : cases) {
    const PresetArgument split = split_preset_argument(c.argument);
    EXPECT_EQ(split.location, c.location) << c.argument;
    EXPECT_EQ(split.project_name, c.name) << c.argument;
  }
}

TEST(DiscoverPresets, DropsTheProjectNameUnlessExactlyOnePresetIsFound) {
  testing::TempDir dir;
  make_preset(dir / "Two/A");
  make_preset(dir / "Two/B");
  // The only preset here is found through the Presets folder, which shows that the name depends on
  // how many presets are found and not on where they are.
  make_preset(dir / "One/Presets/Only");
  EXPECT_EQ(found(dir / "Two", "::Name"), (Found{{"Two/A", std::nullopt}, {"Two/B", std::nullopt}}));
  EXPECT_EQ(found(dir / "One", "::Name"), (Found{{"One/Presets/Only", "Name"}}));
}

TEST(FolderName, IsTheLastOrdinaryComponent) {
  struct Case {
    std::filesystem::path path;
    const char* name;
  };
  // A closing slash or "." is skipped, but "a/.." gives an empty name and not "a". A part of the
  // name that isn't valid text is shown as U+FFFD.
  const Case cases[] = {
      {"/a/Kit", "Kit"}, {"Kit/", "Kit"}, {"a/Kit/.", "Kit"}, {"/", ""},
      {".", ""},         {"a/..", ""},    {"", ""},           {testing::path_with_invalid_unit("a", "b"), "a\uFFFDb"}};
  for (const Case& c : cases) EXPECT_EQ(folder_name(c.path), c.name) << c.path;
}

}  // namespace
}  // namespace tessel
