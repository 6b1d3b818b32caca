// Converting one preset folder into a project: names, folders, the set file and what is refused.
#include "driver/convert.h"

#include <unistd.h>

#include <cerrno>

#include <gtest/gtest.h>

#include "files/path_text.h"
#include "support/files.h"
#include "support/gzip.h"
#include "support/platform.h"
#include "support/preset_folder.h"
#include "support/wav.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;
using testing::error_of;
using testing::read_file;
using testing::write_file;

// A card with one preset, Presets/Kit, playing a card sample, a sample of its own and a
// sample that does not exist.
struct KitCard {
  testing::TempDir dir;
  fs::path kit = dir / "Presets/Kit";
  explicit KitCard(std::string_view song = R"(<cell type="song"><params globtempo="120.5"/></cell>)") {
    write_file(dir / "Samples/Kick.wav", testing::tiny_wav());
    write_file(kit / "Snare.wav", testing::tiny_wav(12));
    write_file(kit / "preset.xml",
               testing::preset_xml(testing::sample_cell(0, 0, "\\Samples\\Kick.wav") +
                                   testing::sample_cell(0, 1, ".\\Snare.wav") + testing::sample_cell(3, 3, "Gone.wav") +
                                   testing::sample_cell(2, 0, ".\\Absent.wav") + std::string(song)));
  }
};

TEST(ConvertPreset, WritesTheProjectBesideThePresetFolder) {
  KitCard card;
  const Result<ConversionSummary> summary = convert_preset(card.kit, std::nullopt, std::nullopt);
  ASSERT_TRUE(summary.has_value()) << summary.error();
  const fs::path project = card.dir / "Presets/Kit Project";
  EXPECT_EQ(summary->set_path, project / "Kit.als");
  EXPECT_TRUE(fs::is_directory(project / "Ableton Project Info"));
  EXPECT_TRUE(fs::is_regular_file(project / "Ableton Project Info/tessel-files.txt")) << "the record of what it wrote";
  EXPECT_EQ(read_file(project / "Samples/Kick.wav"), testing::tiny_wav());
  EXPECT_EQ(read_file(project / "Snare.wav"), testing::tiny_wav(12));
  EXPECT_EQ(summary->missing_samples, (std::vector<std::string>{"/Gone.wav", "Absent.wav"}));
  EXPECT_EQ(summary->pad_count, 4u);
  EXPECT_EQ(summary->tempo, "120.5");
}

TEST(ConvertPreset, WritesAGzipFileHoldingTheXmlDocument) {
  KitCard card;
  const Result<ConversionSummary> summary = convert_preset(card.kit, card.dir / "out", std::nullopt);
  ASSERT_TRUE(summary.has_value()) << summary.error();
  const std::string file = read_file(summary->set_path);
  EXPECT_EQ(file.substr(0, 10), std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10));
  const Result<std::string> xml = testing::gzip_decompress(file);
  ASSERT_TRUE(xml.has_value()) << xml.error();
  EXPECT_TRUE(xml->starts_with("<?xml ")) << xml->substr(0, 40);
  EXPECT_NE(xml->find("<Ableton"), std::string::npos);
}

TEST(ConvertPreset, UsesTheOutputFolderAsTheProjectFolder) {
  KitCard card;
  const fs::path out = card.dir / "out/x";
  const Result<ConversionSummary> plain = convert_preset(card.kit, out, std::nullopt);
  ASSERT_TRUE(plain.has_value()) << plain.error();
  EXPECT_EQ(plain->set_path, out / "Kit.als");
  EXPECT_TRUE(fs::is_directory(out / "Ableton Project Info"));
  EXPECT_TRUE(fs::exists(out / "Snare.wav"));

  const Result<ConversionSummary> named = convert_preset(card.kit, out, "Live Kit");
  ASSERT_TRUE(named.has_value()) << named.error();
  EXPECT_EQ(named->set_path, out / "Live Kit.als");
  EXPECT_TRUE(fs::exists(out / "Kit.als")) << "other files stay";
}

TEST(ConvertPreset, ResolvesRelativeAndLinkedPaths) {
  KitCard card;
  // Windows links need privileges: there the relative paths lead to the folders themselves.
  const bool links = !testing::kWindows;
  if (links) fs::create_directory_symlink(card.kit, card.dir / "link");
  if (links) fs::create_directory_symlink(card.dir / "out", card.dir / "out-link");
  fs::create_directories(card.dir / "out");
  const fs::path previous = fs::current_path();
  fs::current_path(card.dir.path());
  const Result<ConversionSummary> summary =
      links ? convert_preset("link", "out-link/../out-link/p", std::nullopt)
            : convert_preset(card.kit.lexically_relative(card.dir.path()), "out/../out/p", std::nullopt);
  fs::current_path(previous);
  ASSERT_TRUE(summary.has_value()) << summary.error();
  EXPECT_EQ(summary->set_path, card.dir / "out/p/Kit.als") << "named after the resolved folder";
  EXPECT_TRUE(fs::exists(summary->set_path));
}

TEST(ConvertPreset, KeepsTheStoredTempoText) {
  struct Case {
    const char* song;
    const char* tempo;
  };
  const Case cases[] = {{R"(<cell type="song"><params globtempo="128  "/></cell>)", "128  "},
                        {R"(<cell type="song"><params swing="3"/></cell>)", ""},
                        {"", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.song);
    KitCard card(c.song);
    const Result<ConversionSummary> summary = convert_preset(card.kit, std::nullopt, std::nullopt);
    ASSERT_TRUE(summary.has_value()) << summary.error();
    EXPECT_EQ(summary->tempo, c.tempo);
  }
}

TEST(ConvertPreset, RefusesAPresetWithoutPadsBeforeCreatingAnything) {
  testing::TempDir dir;
  write_file(dir / "Empty/preset.xml", testing::preset_xml(R"(<cell type="song"><params globtempo="1"/></cell>)"));
  EXPECT_EQ(error_of(convert_preset(dir / "Empty", std::nullopt, std::nullopt)),
            "Empty: empty preset (no pads), nothing to convert");
  EXPECT_EQ(error_of(convert_preset(dir / "Empty", dir / "out", "Mine")),
            "Mine: empty preset (no pads), nothing to convert");
  EXPECT_FALSE(fs::exists(dir / "Empty Project"));
  EXPECT_FALSE(fs::exists(dir / "out"));
}

TEST(ConvertPreset, ReturnsTheFirstError) {
  testing::TempDir dir;
  write_file(dir / "NoXml/readme.txt", "");
  write_file(dir / "Broken/preset.xml", "<document><session>");
  write_file(dir / "Kit/preset.xml", testing::preset_xml(testing::sample_cell(0, 0, "./a.wav")));
  write_file(dir / "a-file", "");
  fs::create_directories(dir / "linked-set");
  if (!testing::kWindows) fs::create_symlink(dir / "elsewhere.als", dir / "linked-set/Kit.als");

  EXPECT_EQ(error_of(convert_preset(dir / "missing", std::nullopt, std::nullopt)),
            testing::not_found_error(dir / "missing"));
  EXPECT_EQ(error_of(convert_preset(dir / "NoXml", std::nullopt, std::nullopt)),
            testing::not_found_error("preset.xml"));
  EXPECT_TRUE(
      error_of(convert_preset(dir / "Broken", std::nullopt, std::nullopt)).starts_with("unreadable preset.xml: "));
  EXPECT_EQ(error_of(convert_preset(dir / "Kit", dir / "a-file", std::nullopt)),
            testing::os_error(dir / "a-file/Ableton Project Info", ENOTDIR, 267));  // ERROR_DIRECTORY
  EXPECT_EQ(error_of(convert_preset(dir / "Kit", fs::path(), std::nullopt)),
            "empty output folder: No such file or directory (os error 2)");
  EXPECT_FALSE(fs::exists(fs::current_path() / "Ableton Project Info"));
  if (testing::kWindows) return;  // no links there
  EXPECT_EQ(error_of(convert_preset(dir / "Kit", dir / "linked-set", std::nullopt)),
            path_text(dir / "linked-set/Kit.als") +
                ": exists and was not written by tesselconv; move it away or choose another output folder");
  EXPECT_FALSE(fs::exists(dir / "elsewhere.als")) << "the set is never written through a link";
  EXPECT_FALSE(fs::exists(dir / "linked-set/Ableton Project Info")) << "a refused folder is left as it was";
}

TEST(ConvertPreset, ConvertingTwiceReplacesSetAndCopiesButNotTheUsersEdits) {
  KitCard card;
  ASSERT_TRUE(convert_preset(card.kit, std::nullopt, std::nullopt).has_value());
  const fs::path project = card.dir / "Presets/Kit Project";
  write_file(card.kit / "Snare.wav", testing::tiny_wav(20));
  write_file(project / "notes.txt", "mine");
  const Result<ConversionSummary> again = convert_preset(card.kit, std::nullopt, std::nullopt);
  ASSERT_TRUE(again.has_value()) << again.error();
  EXPECT_TRUE(testing::gzip_decompress(read_file(project / "Kit.als")).has_value());
  EXPECT_EQ(read_file(project / "Snare.wav"), testing::tiny_wav(20));
  EXPECT_EQ(read_file(project / "notes.txt"), "mine");

  // A file changed since the converter wrote it is the user's now.
  write_file(project / "Snare.wav", "edited");
  EXPECT_EQ(error_of(convert_preset(card.kit, std::nullopt, std::nullopt)),
            "copying Snare.wav: " + path_text(project / "Snare.wav") +
                ": exists and was not written by tesselconv; move it away or choose another output folder");
  EXPECT_EQ(read_file(project / "Snare.wav"), "edited");
}

TEST(ConvertPreset, LeavesThePresetFolderIntactWhenItIsTheOutput) {
  KitCard card;
  const std::string preset_xml = read_file(card.kit / "preset.xml");
  for (const fs::path& out : {card.kit, card.dir.path()}) {
    SCOPED_TRACE(path_text(out));
    const Result<ConversionSummary> summary = convert_preset(card.kit, out, std::nullopt);
    ASSERT_TRUE(summary.has_value()) << summary.error();
    EXPECT_EQ(summary->set_path, out / "Kit.als");
    EXPECT_EQ(read_file(card.kit / "preset.xml"), preset_xml);
    EXPECT_EQ(read_file(card.kit / "Snare.wav"), testing::tiny_wav(12));
    EXPECT_EQ(read_file(card.dir / "Samples/Kick.wav"), testing::tiny_wav());
  }
}

}  // namespace
}  // namespace tessel
