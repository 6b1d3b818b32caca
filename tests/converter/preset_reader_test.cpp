// Reading preset.xml into the model: cells, zones, sequences, sample names and broken files.
#include "preset/reader.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

#include <cerrno>

#include "support/files.h"
#include "support/platform.h"
#include "support/preset_folder.h"

namespace tessel {
namespace {

using testing::error_of;
using testing::preset_xml;
using testing::sample_cell;

Preset parse_ok(std::string_view content) {
  Result<Preset> preset = parse_preset(content);
  EXPECT_TRUE(preset.has_value()) << preset.error();
  return preset.value_or(Preset{});
}

TEST(ParsePreset, ReadsSamplePadsByRowAndColumn) {
  const Preset preset = parse_ok(
      preset_xml(sample_cell(0, 0, ".\\Kick.wav") + sample_cell(1, 2, "\\Samples\\Snare.wav") +
                 R"(<cell row="3" column="3" layer="0" type="sample"><params gaindb="-6000" pitch=" 12 "/></cell>)"));
  ASSERT_EQ(preset.pads.size(), 3u);
  EXPECT_EQ(preset.pads.at(0).sample, "Kick.wav");
  EXPECT_EQ(preset.pads.at(6).sample, "/Samples/Snare.wav");
  EXPECT_EQ(preset.pads.at(15).sample, "/") << "a cell without filename";
  EXPECT_EQ(param_text(preset.pads.at(15).params, "pitch"), " 12 ");
  EXPECT_EQ(param_int(preset.pads.at(15).params, "gaindb", 0), -6000);
}

TEST(ParsePreset, TakesSampleAndNoteseqCellsOnlyOnTheirLayer) {
  const char* layers[] = {R"()", R"(layer="")", R"(layer="2")", R"(layer="00")", R"(layer="0 ")"};
  for (const char* layer : layers) {
    const Preset preset = parse_ok(preset_xml(std::string(R"(<cell row="0" column="0" type="sample" )") + layer +
                                              R"( filename="a.wav"/>)" + R"(<cell type="noteseq" )" + layer +
                                              R"(><sequence><event strtks="0"/></sequence></cell>)"));
    EXPECT_TRUE(preset.pads.empty()) << layer;
    EXPECT_TRUE(preset.sequences.empty()) << layer;
  }
}

TEST(ParsePreset, LaterSampleCellForTheSamePadWins) {
  const Preset preset = parse_ok(preset_xml(
      R"(<cell row="0" column="1" layer="0" type="sample" filename="./a.wav"><params pitch="1"/><slices><s pos="5"/></slices></cell>)"
      R"(<cell row="0" column="1" layer="0" type="sample" filename="./b.wav"><params gaindb="2"/></cell>)"));
  ASSERT_EQ(preset.pads.size(), 1u);
  const Pad& pad = preset.pads.at(1);
  EXPECT_EQ(pad.sample, "b.wav");
  EXPECT_EQ(pad.params, (ParamMap{{"gaindb", "2"}}));
  EXPECT_TRUE(pad.slice_points.empty());
}

TEST(ParsePreset, ReadsSlicePointsFromAnyChildOfSlices) {
  const Preset preset = parse_ok(
      preset_xml(R"(<cell row="0" column="0" layer="0" type="sample" filename="./a.wav"><slices>)"
                 R"(<slice pos="100"/>text<other pos="20.9"/><!-- c --><slice/><slice pos="x"/></slices></cell>)"));
  EXPECT_EQ(preset.pads.at(0).slice_points, (std::vector<std::int64_t>{100, 20, 0, 0}));
}

TEST(ParsePreset, AttachesZonesToTheirPadWhereverTheyStand) {
  const Preset preset = parse_ok(
      preset_xml(R"(<cell type="asset" filename=".\z1.wav"><params asssrcrow="0" asssrccol="2" rootnote="60"/></cell>)"
                 R"(<cell type="asset" filename="z-orphan.wav"><params asssrcrow="3" asssrccol="3"/></cell>)" +
                 sample_cell(0, 2, "./multi.wav") +
                 R"(<cell type="asset" filename="\z2.wav"><params asssrcrow="0" asssrccol="2"/></cell>)"
                 R"(<cell type="asset" row="3" column="3" filename="z-attrs.wav"><params/></cell>)"));
  ASSERT_EQ(preset.pads.size(), 1u);
  const Pad& pad = preset.pads.at(2);
  ASSERT_EQ(pad.assets.size(), 2u);
  EXPECT_EQ(pad.assets[0].sample, "z1.wav");
  EXPECT_EQ(param_text(pad.assets[0].params, "rootnote"), "60");
  EXPECT_EQ(pad.assets[1].sample, "/z2.wav");
}

TEST(ParsePreset, ReadsSequencesSortedStablyByRowColumnAndSublayer) {
  const auto seq = [](const char* row, const char* column, const char* sublayer, const char* tag) {
    return std::string(R"(<cell type="noteseq" layer="1" row=")") + row + R"(" column=")" + column +
           R"(" seqsublayer=")" + sublayer + R"("><params tag=")" + tag +
           R"("/><sequence><event x:strtks="4" pitch="7" type="note" pitch="60"/><e lentks="5" chan=""/></sequence></cell>)";
  };
  const Preset preset =
      parse_ok(preset_xml(seq("1", "2", "1", "late") + seq("1", "2", "0", "first") + seq("1", "2", "0", "second") +
                          seq("0", "5", "0", "no-pad") + seq("-1", "0", "0", "negative") +
                          R"(<cell type="noteseq" layer="1" row="0" column="0"><sequence>only text</sequence></cell>)"
                          R"(<cell type="noteseq" layer="1" row="0" column="0"><sequence/></cell>)"
                          R"(<cell type="noteseq" layer="1" row="0" column="0"/>)"));
  std::vector<std::string> tags;
  for (const NoteSequence& s : preset.sequences) tags.push_back(param_text(s.params, "tag"));
  EXPECT_EQ(tags, (std::vector<std::string>{"negative", "no-pad", "first", "second", "late"}));
  EXPECT_EQ(preset.sequences[0].pad, -4);
  EXPECT_EQ(preset.sequences[1].pad, std::nullopt) << "column 5 targets no pad";
  EXPECT_EQ(preset.sequences[2].pad, 6);
  ASSERT_EQ(preset.sequences[2].events.size(), 2u);
  // Namespace prefixes are dropped and the last of repeated attributes counts.
  EXPECT_EQ(preset.sequences[2].events[0], (NoteEvent{.is_note = true, .start_ticks = 4, .pitch = 60}));
  EXPECT_EQ(preset.sequences[2].events[1], (NoteEvent{.length_ticks = 5}));
}

TEST(ParsePreset, MergesSongDelayAndReverbSettingsIntoGlobals) {
  const Preset preset =
      parse_ok(preset_xml(R"(<cell type="song"><params globtempo="120" swing="50"/></cell>)"
                          R"(<cell type="delay" layer="7"><params feedback="300" dealybeatsync="1"/></cell>)"
                          R"(<cell type="reverb"><params decay="9"/></cell>)"
                          R"(<cell type="song"><params globtempo="128.5"/></cell>)"
                          R"(<cell type="Song"><params globtempo="1"/></cell>)"));
  EXPECT_EQ(preset.globals, (ParamMap{{"globtempo", "128.5"},
                                      {"swing", "50"},
                                      {"delay.feedback", "300"},
                                      {"delay.dealybeatsync", "1"},
                                      {"reverb.decay", "9"}}));
}

TEST(ParsePreset, ResolvesEntitiesAndKeepsAttributeTextOtherwise) {
  const Preset preset = parse_ok(preset_xml(
      R"(<cell row="0" column="0" layer="0" type="sample" filename="./R&amp;B &#233;.wav"><params x="a&lt;b"/></cell>)"));
  EXPECT_EQ(preset.pads.at(0).sample, "R&B \u00e9.wav");
  EXPECT_EQ(param_text(preset.pads.at(0).params, "x"), "a<b");
}

TEST(ParsePreset, UsesFirstSessionAndFirstParamsElement) {
  const Preset preset = parse_ok(
      R"(<root><?session x?><other><session/></other><session>)"
      R"(<cell row="0" column="0" layer="0" type="sample" filename="./a.wav"><params n="1"/><params n="2"/></cell>)"
      R"(</session><session><cell row="0" column="1" layer="0" type="sample"/></session></root>)");
  ASSERT_EQ(preset.pads.size(), 1u);
  EXPECT_EQ(param_text(preset.pads.at(0).params, "n"), "1");
}

TEST(ParsePreset, IgnoresTrailingZeroBytes) {
  std::string content = preset_xml(sample_cell(0, 0, "./a.wav"));
  content.append(4096, '\0');
  EXPECT_EQ(parse_ok(content).pads.size(), 1u);
}

TEST(ParsePreset, AcceptsPresetWithoutPads) { EXPECT_TRUE(parse_ok(preset_xml("")).pads.empty()); }

// Each fault is of the kind its words in the app are chosen by: only a blank file is empty, and
// anything else that is not XML (text, a picture) is damaged at the byte where the parser stopped.
TEST(ParsePreset, ReportsMalformedInput) {
  struct Case {
    std::string content;
    std::string error_prefix;
    ErrorKind kind;
    std::optional<std::uint64_t> offset;
  };
  const Case cases[] = {
      {"", "unreadable preset.xml: ", ErrorKind::empty_preset, std::nullopt},
      {std::string(100, '\0'), "unreadable preset.xml: ", ErrorKind::empty_preset, std::nullopt},
      {"   \n", "unreadable preset.xml: ", ErrorKind::empty_preset, std::nullopt},
      {"<document><session><cell", "unreadable preset.xml: ", ErrorKind::unreadable_preset, 23},
      {"<document><session></document>", "unreadable preset.xml: ", ErrorKind::unreadable_preset, 21},
      {"\xEF\xBB\xBF \r\n\t", "unreadable preset.xml: ", ErrorKind::empty_preset, std::nullopt},
      {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "unreadable preset.xml: ", ErrorKind::unreadable_preset, 16},
      {"hello, not xml", "unreadable preset.xml: ", ErrorKind::unreadable_preset, 14},
      {"<a></a><b/>", "unreadable preset.xml: more than one root element", ErrorKind::unreadable_preset, 8},
      {"<document><other/></document>", "no <session> in preset.xml", ErrorKind::no_session, std::nullopt},
      {"<document/>", "no <session> in preset.xml", ErrorKind::no_session, std::nullopt},
      {"<session><cell/></session>", "no <session> in preset.xml", ErrorKind::no_session, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.content));
    const Result<Preset> preset = parse_preset(c.content);
    ASSERT_FALSE(preset.has_value());
    EXPECT_TRUE(preset.error().starts_with(c.error_prefix)) << preset.error();
    EXPECT_EQ(preset.error().kind(), c.kind) << preset.error();
    EXPECT_EQ(preset.error().offset(), c.offset) << preset.error();
    if (c.offset) {
      EXPECT_TRUE(preset.error().ends_with(" at byte " + std::to_string(*c.offset))) << preset.error();
    }
  }
}

TEST(ParsePreset, SurvivesDeepNesting) {
  constexpr int kDepth = 200'000;
  std::string open, close;
  for (int i = 0; i < kDepth; ++i) open += "<a>", close += "</a>";
  const std::string deep_cells = "<document><session><cell type=\"song\">" + open + close +
                                 "<params globtempo=\"99\"/></cell></session></document>";
  EXPECT_EQ(param_text(parse_ok(deep_cells).globals, "globtempo"), "99");
  const std::string unclosed = "<document><session>" + open;
  const Result<Preset> broken = parse_preset(unclosed);
  ASSERT_FALSE(broken.has_value());
  EXPECT_TRUE(broken.error().starts_with("unreadable preset.xml: ")) << broken.error();
}

TEST(ReadPreset, ReportsFilesThatCannotBeRead) {
  testing::TempDir dir;
  const Result<Preset> missing = read_preset(dir.path());
  EXPECT_EQ(error_of(missing), testing::not_found_error("preset.xml"));

  std::filesystem::create_directory(dir / "preset.xml");
  const Result<Preset> folder = read_preset(dir.path());
  EXPECT_EQ(error_of(folder), testing::os_error("preset.xml", EISDIR, 5));  // Windows: access denied
}

TEST(ReadPreset, RefusesFilesLargerThanAnyPreset) {
  testing::TempDir dir;
  std::string huge = preset_xml(sample_cell(0, 0, "./a.wav"));
  huge.resize(4u << 20 | 1u, ' ');
  testing::write_file(dir / "preset.xml", huge);
  EXPECT_EQ(error_of(read_preset(dir.path())), "preset.xml: too large (more than 4 MiB)");

  huge.resize(4u << 20);
  testing::write_file(dir / "preset.xml", huge);
  EXPECT_TRUE(read_preset(dir.path()).has_value()) << "4 MiB exactly is still read";
}

TEST(ReadPreset, NeitherBlocksOnAFifoNorReadsADeviceForever) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no FIFOs or device files inside folders";
#else
  testing::TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "preset.xml").c_str(), 0600), 0);
  EXPECT_TRUE(error_of(read_preset(dir.path())).starts_with("unreadable preset.xml: "));

  testing::TempDir linked;
  std::filesystem::create_symlink("/dev/zero", linked / "preset.xml");
  EXPECT_EQ(error_of(read_preset(linked.path())), "preset.xml: too large (more than 4 MiB)");
#endif
}

TEST(ReadPreset, ReadsTheFileInTheFolder) {
  testing::TempDir dir;
  testing::write_file(dir / "preset.xml", preset_xml(sample_cell(2, 1, "./x.wav")));
  const Result<Preset> preset = read_preset(dir.path());
  ASSERT_TRUE(preset.has_value()) << preset.error();
  EXPECT_EQ(preset->pads.at(9).sample, "x.wav");
}

TEST(NormalizeSampleName, MakesNamesRelativeToPresetOrCard) {
  struct Case {
    const char* filename;
    const char* name;
  };
  const Case cases[] = {
      {".\\Kick.wav", "Kick.wav"},
      {"./Drums/Kick.wav", "Drums/Kick.wav"},
      {"\\Samples\\Kick.wav", "/Samples/Kick.wav"},
      {"Kick.wav", "/Kick.wav"},
      {"///a//b.wav", "/a//b.wav"},
      {"", "/"},
      {".", "/."},
      {"./", ""},
      {".//x", "/x"},
      {"../x.wav", "/../x.wav"},
      {"./../x.wav", "../x.wav"},
      {".\\\\x", "/x"},
  };
  for (const Case& c : cases) EXPECT_EQ(normalize_sample_name(c.filename), c.name) << c.filename;
}

}  // namespace
}  // namespace tessel
