// tesselconv run as a process: exit statuses, what goes to standard output and standard error.
#include <algorithm>
#include <chrono>

#include <gtest/gtest.h>

#include "driver/app_protocol.h"
#include "driver/cli.h"
#include "driver/json_text.h"
#include "driver/preset_argument.h"
#include "files/path_text.h"
#include "support/files.h"
#include "support/gzip.h"
#include "support/platform.h"
#include "support/preset_folder.h"
#include "support/process.h"
#include "support/wav.h"
#include "tessel_version.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;
using testing::preset_xml;
using testing::run_tesselconv;
using testing::sample_cell;
using testing::write_file;

// Returns `text` as it appears inside a JSON string.
std::string json_text(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// A preset folder `folder` with a pad playing a sample of its own and a pad playing `second`.
void make_kit(const fs::path& folder, std::string_view second = "./Snare.wav",
              std::string_view song = R"(<cell type="song"><params globtempo="120"/></cell>)") {
  write_file(folder / "Kick.wav", testing::tiny_wav());
  write_file(folder / "Snare.wav", testing::tiny_wav(4));
  write_file(folder / "preset.xml",
             preset_xml(sample_cell(0, 0, "./Kick.wav") + sample_cell(0, 1, second) + std::string(song)));
}

// Returns the XML of the set `set`.
std::string set_xml(const fs::path& set) { return testing::gzip_decompress(testing::read_file(set)).value_or(""); }

constexpr std::string_view kUsage =
    "Usage: tesselconv [--drum-rack] [--quiet] <preset folder> [output folder]\n"
    "       tesselconv [--drum-rack] [--quiet] <folder of presets> [output folder]\n"
    "       tesselconv --app [--drum-rack] <output folder> <folder>...\n"
    "       tesselconv --app --existing <output folder> <folder>...\n";

TEST(Cli, WithoutArgumentsPrintsUsage) {
  testing::TempDir dir;
  const testing::ProcessRun run = run_tesselconv(dir.path(), {});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, kUsage);
}

TEST(Cli, OptionsFollowTheUsualConventions) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
  };
  const std::string version = "tesselconv " + std::string(kVersion) + "\n";
  const auto unknown = [](std::string_view option) {
    return "tesselconv: unknown option " + std::string(option) + "\n" + std::string(kUsage);
  };
  const std::string help = std::string(kUsage) + "\n  --drum-rack  ";
  const Case cases[] = {
      {{"--help"}, 0, help, ""},
      {{"-h"}, 0, help, ""},
      {{"Kit", "out", "--help"}, 0, help, ""},
      {{"--drum-rack"}, 2, "", std::string(kUsage)},
      {{"--version"}, 0, version, ""},
      {{"--app", "out", "Kit", "--version"}, 0, version, ""},
      {{"--verbose"}, 2, "", unknown("--verbose")},
      {{"-"}, 2, "", unknown("-")},
      {{"Kit", "-o", "out"}, 2, "", unknown("-o")},
      {{"--app", "out", "Kit", "-missing"}, 2, "", unknown("-missing")},
      {{"Kit", "--app"}, 2, "", unknown("--app")},
      {{"Kit", "out", "--existing"}, 2, "", "tesselconv: --existing is an option of --app\n" + std::string(kUsage)},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    make_kit(dir / "Kit");
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const testing::ProcessRun run = run_tesselconv(dir.path(), c.args);
    EXPECT_EQ(run.status, c.status);
    // --help goes on to say what each option does; its first words are checked here.
    EXPECT_EQ(run.out.substr(0, c.out.size()), c.out);
    if (c.out != help) {
      EXPECT_EQ(run.out, c.out);
    }
    EXPECT_EQ(run.err, c.err);
    EXPECT_FALSE(fs::exists(dir / "out"));
    EXPECT_FALSE(fs::exists(dir / "Kit Project"));
  }
}

TEST(Cli, AFolderNamedLikeAnOptionIsStillAFolder) {
  testing::TempDir dir;
  make_kit(dir / "-Kit");
  const testing::ProcessRun run = run_tesselconv(dir.path(), {"-Kit"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, path_text(dir / "-Kit Project" / "-Kit.als") + "\n  pads: 2  scenes: 0  tempo: 120\n");
}

TEST(Cli, SingleModePrintsTheSummary) {
  testing::TempDir dir;
  make_kit(dir / "Kit");
  const testing::ProcessRun run = run_tesselconv(dir.path(), {"Kit"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, path_text(dir / "Kit Project" / "Kit.als") + "\n  pads: 2  scenes: 0  tempo: 120\n");
}

TEST(Cli, SingleModeListsMissingSamplesAndSilentTracks) {
  testing::TempDir dir;
  make_kit(dir / "Kit", "Gone.wav", "");
  const testing::ProcessRun run = run_tesselconv(dir.path(), {"Kit", "out", "ignored"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, path_text(dir / "out" / "Kit.als") +
                         "\n  pads: 2  scenes: 0  tempo: \n"
                         "  missing samples: /Gone.wav\n"
                         "  silent tracks: A2 Gone (missing sample)\n");
  EXPECT_FALSE(fs::exists(dir / "ignored"));
}

TEST(Cli, SingleModeFailureGoesToStandardError) {
  testing::TempDir dir;
  const testing::ProcessRun app_too_short = run_tesselconv(dir.path(), {"--app", "out"});
  EXPECT_EQ(app_too_short.status, 1);
  EXPECT_EQ(app_too_short.out, "");
  EXPECT_EQ(app_too_short.err, testing::not_found_error("--app") + "\n");
  EXPECT_FALSE(fs::exists(dir / "out"));
}

TEST(Cli, HostilePresetFilesFailWithTheirErrorText) {
  struct Case {
    const char* label;
    std::string content;
    std::string error_prefix;
  };
  std::string deep = "<document><session>";
  for (int i = 0; i < 500'000; ++i) deep += "<a>";
  std::string huge = preset_xml(sample_cell(0, 0, "./Kick.wav"));
  huge.append(17u << 20, ' ');
  const Case cases[] = {
      {"empty", "", "unreadable preset.xml: "},
      {"truncated", preset_xml(sample_cell(0, 0, "./Kick.wav")).substr(0, 70), "unreadable preset.xml: "},
      {"binary", std::string("\x00\x01\xfe\xff\x89PNG\r\n\x1a\n", 12), "unreadable preset.xml: "},
      {"deeply nested", deep, "unreadable preset.xml: "},
      {"many megabytes", huge, "preset.xml: too large"},
      {"no session", "<document/>", "no <session> in preset.xml"},
      {"no pads", preset_xml(""), "Kit: empty preset (no pads), nothing to convert"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    testing::TempDir dir;
    write_file(dir / "Kit/preset.xml", c.content);
    const testing::ProcessRun run = run_tesselconv(dir.path(), {"Kit"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with(c.error_prefix) && run.err.ends_with("\n")) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
    EXPECT_FALSE(fs::exists(dir / "Kit Project"));
  }
}

// What single mode says of something given that is no preset: a folder without any preset keeps
// the error of its missing preset.xml and says what would work; a file is named as one.
TEST(Cli, SingleModeSaysWhatIsNoPreset) {
  struct Case {
    std::string where;  // the folder it runs in, below the test's folder
    std::string given;
    std::string err;
  };
  const std::string hint = ": not a preset folder (no preset.xml) and no presets inside it\n";
  const Case cases[] = {
      {"Empty", ".", testing::not_found_error("preset.xml") + "\n." + hint},
      {".", "Empty", testing::not_found_error("preset.xml") + "\nEmpty" + hint},
      {".", "Missing", testing::not_found_error("Missing") + "\n"},
      {".", "Kit/Kick.wav",
       (testing::kWindows ? "Kit\\Kick.wav" : "Kit/Kick.wav") +
           std::string(
               ": is a file, not a preset folder; give the folder that holds preset.xml, or a folder of presets\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    testing::TempDir dir;
    make_kit(dir / "Empty" / "Sub" / "Deeper");  // two levels down: not found
    make_kit(dir / "Kit");
    const testing::ProcessRun run = run_tesselconv(dir / c.where, {c.given, "out"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
    EXPECT_FALSE(fs::exists(dir / c.where / "out"));
  }
}

// A card given in single mode: every preset converted into its own project, the broken one
// reported without stopping the others, and the closing lines saying what happened.
TEST(Cli, SingleModeConvertsEveryPresetOfAFolder) {
  testing::TempDir dir;
  make_kit(dir / "Card/Presets/A");
  write_file(dir / "Card/Presets/B/preset.xml", "<document>");
  make_kit(dir / "Card/Presets/C", "./Kick.wav");
  fs::create_directories(dir / "Card/Presets/Not a preset");
  const testing::ProcessRun run = run_tesselconv(dir.path(), {"--drum-rack", "Card", "out"});
  EXPECT_EQ(run.status, 1);
  const fs::path out = fs::absolute(dir / "out");
  // The summary of the preset converted into `project`, as single mode prints it.
  const auto summary = [&](const std::string& project, const std::string& set) {
    return path_text(out / project / set) +
           "\n  pads: 2  scenes: 0  tempo: 120\n"
           "  A1: plays in the kit's Drum Rack on note 48\n  A2: plays in the kit's Drum Rack on note 49\n";
  };
  EXPECT_EQ(run.out, summary("A Project", "A.als") + summary("C Project", "C.als"));
  const std::string b_error = "B: unreadable preset.xml: ";
  ASSERT_TRUE(run.err.starts_with(b_error)) << run.err;
  const std::string b_line = run.err.substr(0, run.err.find('\n') + 1);
  EXPECT_EQ(run.err, b_line + "2 of 3 presets converted; failed:\n  " + b_line);
  for (const char* set : {"out/A Project/A.als", "out/C Project/C.als"}) {
    EXPECT_NE(set_xml(dir / set).find("<DrumGroupDevice "), std::string::npos) << set;
  }
  EXPECT_FALSE(fs::exists(dir / "out/B Project"));
  EXPECT_FALSE(fs::exists(dir / "out/Not a preset Project"));

  // All converted, without an output folder: each project beside its preset, status 0.
  fs::remove_all(dir / "Card/Presets/B");
  const testing::ProcessRun again = run_tesselconv(dir.path(), {"Card/Presets"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.err, "");
  EXPECT_TRUE(again.out.ends_with("C.als\n  pads: 2  scenes: 0  tempo: 120\n2 of 2 presets converted\n")) << again.out;
  EXPECT_TRUE(fs::exists(dir / "Card/Presets/A Project/A.als"));
  EXPECT_TRUE(fs::exists(dir / "Card/Presets/C Project/C.als"));
}

// A card converted again: a preset unchanged since its conversion is left as it is and said to be,
// in single mode and in app mode; one whose sample changed is converted.
TEST(Cli, ConvertingACardAgainLeavesUnchangedPresetsAsTheyAre) {
  testing::TempDir dir;
  make_kit(dir / "Card/Presets/A");
  make_kit(dir / "Card/Presets/B");
  ASSERT_EQ(run_tesselconv(dir.path(), {"Card", "out"}).status, 0);
  const fs::path out = fs::absolute(dir / "out");
  const auto summary = [&](const std::string& name, bool unchanged) {
    return path_text(out / (name + " Project") / (name + ".als")) + "\n" +
           (unchanged ? std::string(kUnchangedLine) + "\n" : "") + "  pads: 2  scenes: 0  tempo: 120\n";
  };
  const testing::ProcessRun again = run_tesselconv(dir.path(), {"Card", "out"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, summary("A", true) + summary("B", true) + "2 of 2 presets converted (2 unchanged)\n");

  fs::last_write_time(dir / "Card/Presets/B/Kick.wav",
                      fs::last_write_time(dir / "Card/Presets/B/Kick.wav") + std::chrono::seconds(2));
  const testing::ProcessRun touched = run_tesselconv(dir.path(), {"Card", "out"});
  EXPECT_EQ(touched.status, 0) << touched.err;
  EXPECT_EQ(touched.out, summary("A", true) + summary("B", false) + "2 of 2 presets converted (1 unchanged)\n");

  const testing::ProcessRun app = run_tesselconv(dir.path(), {"--app", "out", "Card"});
  EXPECT_EQ(app.status, 0) << app.err;
  std::size_t unchanged = 0;
  for (std::size_t at = 0; (at = app.out.find(",\"unchanged\":true}\n", at)) != std::string::npos; ++at) ++unchanged;
  EXPECT_EQ(unchanged, 2u) << app.out;
}

TEST(Cli, RejectsArgumentsThatAreNotUtf8) {
  if (testing::kWindows) GTEST_SKIP() << "Windows hands programs their arguments in UTF-16, never as invalid UTF-8";
  testing::TempDir dir;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"Kit\xff"}, std::vector<std::string>{"--app", "out", "a\xc3("}}) {
    const testing::ProcessRun run = run_tesselconv(dir.path(), args);
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(run.err.empty());
  }
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(Cli, AppModeWithoutPresetsPrintsTheNothingFoundLine) {
  testing::TempDir dir;
  fs::create_directories(dir / "Empty");
  const testing::ProcessRun run = run_tesselconv(dir.path(), {"--app", "out", "Empty"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "{\"error\":\"No Blackbox preset found (drop a folder that contains preset.xml).\"}\n");
}

// A location that is not there is not an empty one: its failure line says why, naming it.
TEST(Cli, AppModeReportsALocationThatDoesNotExist) {
  testing::TempDir dir;
  fs::create_directories(dir / "Empty");
  const testing::ProcessRun run = run_tesselconv(dir.path(), {"--app", "out", "Empty", "missing"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.out.starts_with("{\"error\":\"missing: ")) << run.out;
  EXPECT_TRUE(run.out.ends_with("\",\"index\":1,\"kind\":\"missing\",\"name\":\"missing\",\"ok\":false}\n")) << run.out;
}

TEST(Cli, AppModeReportsEveryPresetInOrder) {
  // Names that JSON escapes; Windows file names hold neither quotes nor tabs, so there a name
  // beyond ASCII checks that UTF-16 names come out as UTF-8.
  const std::string first = testing::kWindows ? "A \xC3\xBC" : "A \"1\"";
  const std::string second = testing::kWindows ? "B bad" : "B\tbad";
  const std::string first_json = testing::kWindows ? first : "A \\\"1\\\"";
  const std::string first_project = testing::kWindows ? first : "A -1-";  // quotes are no name on Windows
  const std::string second_json = testing::kWindows ? second : "B\\tbad";
  testing::TempDir dir;
  make_kit(dir / "Card" / "Presets" / path_from_utf8(first));
  write_file(dir / "Card" / "Presets" / path_from_utf8(second) / "preset.xml", "<document>");
  make_kit(dir / "Solo", "./Snare.wav", R"(<cell type="song"><params globtempo="120.5"/></cell>)");
  fs::create_directories(dir / "Nothing");
  const fs::path out = dir / "out";
  const testing::ProcessRun run =
      run_tesselconv(dir.path(), {"--app", out.string(), "Card", "Nothing", "Solo:: My/Set ", "Solo"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // `name` (a JSON string) from the location at `index`, converted into the project `project`, set
  // file `set` (UTF-8).
  const auto result = [&](int index, std::string_view name, const std::string& project, const std::string& set,
                          std::string_view tempo) {
    return "{\"dropped\":0,\"index\":" + std::to_string(index) +
           R"(,"kit":[{"missing":false,"name":"Kick","pad":"A1","plays":"one-shot","rack":false},)"
           R"({"missing":false,"name":"Snare","pad":"A2","plays":"one-shot","rack":false}])"
           ",\"missing\":0,\"missing_files\":[],\"name\":" +
           std::string(name) + ",\"no_sound\":[],\"notes\":[],\"ok\":true,\"out\":\"" +
           json_text(path_text(out / path_from_utf8(project) / path_from_utf8(set))) +
           "\",\"pads\":2,\"scenes\":0,\"tempo\":\"" + std::string(tempo) + "\"}\n";
  };
  const std::string expected =
      "{\"index\":0,\"name\":\"" + first_json + "\",\"status\":\"converting\"}\n" +
      result(0, "\"" + first_json + "\"", first_project + " Project", first_project + ".als", "120") +
      "{\"index\":0,\"name\":\"" + second_json +
      "\",\"status\":\"converting\"}\n"
      "{\"error\":\"unreadable preset.xml: ";
  ASSERT_TRUE(run.out.starts_with(expected)) << run.out;
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < run.out.size();) {
    const std::size_t end = run.out.find('\n', start);
    lines.push_back(run.out.substr(start, end - start));
    start = end + 1;
  }
  ASSERT_EQ(lines.size(), 8u) << run.out;
  EXPECT_TRUE(lines[3].ends_with("\",\"index\":0,\"kind\":\"unreadable_preset\",\"name\":\"" + second_json +
                                 "\",\"offset\":9,\"ok\":false}"))
      << lines[3];
  // "Nothing", the location at 1, holds no preset.
  EXPECT_EQ(lines[4], "{\"index\":2,\"name\":\"Solo\",\"status\":\"converting\"}");
  EXPECT_EQ(lines[5] + "\n", result(2, "\"Solo\"", "My-Set Project", "My-Set.als", "120.5"));
  EXPECT_EQ(lines[6], "{\"index\":3,\"name\":\"Solo\",\"status\":\"converting\"}");
  EXPECT_EQ(lines[7] + "\n", result(3, "\"Solo\"", "Solo Project", "Solo.als", "120.5"));
  EXPECT_TRUE(fs::exists(out / "My-Set Project/My-Set.als"));
}

TEST(Cli, DrumRackInBothModesAndConvertingAgainSwitchesTheLayout) {
  testing::TempDir dir;
  make_kit(dir / "Kit");
  const fs::path set = dir / "Kit Project" / "Kit.als";
  const std::string in_rack = "A1: plays in the kit's Drum Rack on note 48\n";

  testing::ProcessRun run = run_tesselconv(dir.path(), {"--drum-rack", "Kit"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find(in_rack), std::string::npos) << run.out;
  EXPECT_NE(set_xml(set).find("<DrumGroupDevice "), std::string::npos);

  // The same project without the option: the record recognises the set, which is replaced.
  run = run_tesselconv(dir.path(), {"Kit"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.find("Drum Rack"), std::string::npos) << run.out;
  EXPECT_EQ(set_xml(set).find("<DrumGroupDevice "), std::string::npos);

  run = run_tesselconv(dir.path(), {"--app", "--drum-rack", dir.path().string(), "Kit"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find(R"({"pad":"A1","text":"plays in the kit's Drum Rack on note 48"})"), std::string::npos)
      << run.out;
  EXPECT_NE(set_xml(set).find("<DrumGroupDevice "), std::string::npos);
}

TEST(Cli, AppModeNeverReplacesAProjectAnEarlierPresetOfTheRunWrote) {
  testing::TempDir dir;
  make_kit(dir / "A/Kit");
  make_kit(dir / "B/Kit", "./Kick.wav");
  make_kit(dir / "C/Other");
  const testing::ProcessRun run = run_tesselconv(dir.path(), {"--app", "out", "A/Kit", "B/Kit", "C/Other::Kit"});
  EXPECT_EQ(run.status, 0);
  const std::string refused = "{\"error\":\"another preset of this run is saved as Kit Project\",\"index\":";
  EXPECT_NE(run.out.find(refused + "1,\"kind\":\"other\",\"name\":\"Kit\",\"ok\":false}\n"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find(refused + "2,\"kind\":\"other\",\"name\":\"Other\",\"ok\":false}\n"), std::string::npos)
      << run.out;
  EXPECT_EQ(std::ranges::count(run.out, '\n'), 6) << run.out;
  EXPECT_TRUE(fs::exists(dir / "out/Kit Project/Snare.wav")) << "the first preset's project stays";
}

// Returns every entry below `folder` with its size and modification time.
std::vector<std::string> listing(const fs::path& folder) {
  std::vector<std::string> entries;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    entries.push_back(
        entry.path().string() + " " + std::to_string(entry.is_regular_file() ? entry.file_size() : 0) + " " +
        std::to_string(
            std::chrono::duration_cast<std::chrono::nanoseconds>(entry.last_write_time().time_since_epoch()).count()));
  std::ranges::sort(entries);
  return entries;
}

// --existing lists the presets whose project holds a set from another preset, with where and when
// that was converted and the first free name, and writes nothing.
TEST(Cli, ExistingListsProjectsConvertedFromOtherPresets) {
  testing::TempDir dir;
  make_kit(dir / "A/Kit");
  make_kit(dir / "B/Kit");
  make_kit(dir / "B/Own");
  ASSERT_EQ(run_tesselconv(dir.path(), {"--app", "out", "A/Kit", "B/Own"}).status, 0);
  fs::create_directories(dir / "out/Kit 2 Project");  // a name in use is not free
  const auto before = listing(dir / "out");
  const testing::ProcessRun run = run_tesselconv(dir.path(), {"--app", "--existing", "out", "B/Own", "B/Kit", "C"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  const std::string from = path_text(fs::canonical(dir / "A/Kit"));
  const std::string project = path_text(fs::path("out") / "Kit Project");
  const std::size_t converted = run.out.find(",\"free\":");
  ASSERT_NE(converted, std::string::npos) << run.out;
  EXPECT_TRUE(run.out.starts_with("{\"converted\":")) << run.out;
  EXPECT_EQ(run.out.substr(converted), ",\"free\":\"Kit 3\",\"from\":" + tessel::json_string(from) +
                                           ",\"index\":1,\"name\":\"Kit\",\"project\":" + tessel::json_string(project) +
                                           "}\n");
  EXPECT_EQ(listing(dir / "out"), before);
}

// The free name skips the names of the run's own projects as a disk that ignores case sees them:
// beyond ASCII too, and whatever the composition.
TEST(Cli, ExistingFreeNameSkipsTheRunsProjectsAsACaseBlindDiskSeesThem) {
  testing::TempDir dir;
  make_kit(dir / path_from_utf8("A/Caf\u00e9"));
  ASSERT_EQ(run_tesselconv(dir.path(), {"--app", "out", "A/Caf\u00e9"}).status, 0);
  make_kit(dir / path_from_utf8("B/Caf\u00e9"));
  make_kit(dir / path_from_utf8("B/CAFE\u0301 2"));
  const testing::ProcessRun run =
      run_tesselconv(dir.path(), {"--app", "--existing", "out", "B/Caf\u00e9", "B/CAFE\u0301 2"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("\"free\":\"Caf\u00e9 3\""), std::string::npos) << run.out;
}

TEST(Cli, AProjectNameIsOneFolderNameInsideTheOutputFolder) {
  struct Case {
    const char* name;     // given after "::"
    const char* project;  // the folder made in the output folder
  };
  const Case cases[] = {
      {"..\\..\\escaped", "..-..-escaped Project"},
      {"../../up", "..-..-up Project"},
      {"CON", "CON- Project"},
      {"nul.txt", "nul-.txt Project"},
      {"Kit. ", "Kit- Project"},
      {"a<b>c|d?e*f\"g", "a-b-c-d-e-f-g Project"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    make_kit(dir / "in/Kit");
    const testing::ProcessRun run = run_tesselconv(dir / "in", {"--app", "out", "Kit::" + std::string(c.name)});
    EXPECT_NE(run.out.find("\"ok\":true"), std::string::npos) << run.out;
    std::vector<std::string> made;
    for (const auto& entry : fs::directory_iterator(dir / "in/out")) made.push_back(path_text(entry.path().filename()));
    EXPECT_EQ(made, std::vector<std::string>{c.project});
    std::vector<std::string> beside;
    for (const auto& entry : fs::directory_iterator(dir.path())) beside.push_back(path_text(entry.path().filename()));
    EXPECT_EQ(beside, std::vector<std::string>{"in"}) << "nothing is made outside the output folder";
  }
}

// Presets Live and Live::Set side by side: Live::Set converts in single mode, and in app mode as
// the app names it, with a "::" after it (and a project name after that, if any).
TEST(Cli, AFolderNameWithDoubleColonsConvertsThatFolder) {
  if (testing::kWindows) GTEST_SKIP() << "Windows names hold no colon";
  testing::TempDir dir;
  make_kit(dir / "Presets/Live", "./Snare.wav", R"(<cell type="song"><params globtempo="100"/></cell>)");
  make_kit(dir / "Presets/Live::Set", "./Snare.wav", R"(<cell type="song"><params globtempo="140"/></cell>)");
  const testing::ProcessRun single = run_tesselconv(dir.path(), {"Presets/Live::Set", "single"});
  EXPECT_EQ(single.status, 0) << single.err;
  EXPECT_NE(single.out.find("tempo: 140\n"), std::string::npos) << single.out;
  struct Case {
    std::string argument;
    const char* set;  // in the output folder
  };
  const Case cases[] = {
      {preset_argument("Presets/Live::Set", ""), "Live--Set Project/Live--Set.als"},
      {preset_argument("Presets/Live::Set", "Mine"), "Mine Project/Mine.als"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    const testing::ProcessRun app = run_tesselconv(dir.path(), {"--app", "app", c.argument});
    EXPECT_EQ(app.status, 0) << app.err;
    EXPECT_NE(app.out.find(R"("tempo":"140")"), std::string::npos) << app.out;
    EXPECT_TRUE(fs::exists(dir / "app" / c.set)) << c.set;
  }
}

TEST(Cli, TwoSamplesThatOneFileSystemTakesForOneFileFailNamingBoth) {
  testing::TempDir dir;
  write_file(dir / "Samples/Kick.wav", testing::tiny_wav(4));
  write_file(dir / "Presets/Kit/samples/kick.wav", testing::tiny_wav(9));
  write_file(dir / "Presets/Kit/preset.xml",
             preset_xml(sample_cell(0, 0, "/Samples/Kick.wav") + sample_cell(0, 1, "./samples/kick.wav")));
  const testing::ProcessRun run = run_tesselconv(dir.path(), {"Presets/Kit", "out"});
  if (testing::kWindows) {
    // Names without case: the second copy would replace the first.
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.starts_with("copying samples/kick.wav: ")) << run.err;
    EXPECT_NE(run.err.find(": is the same file as the copy of /Samples/Kick.wav on this file system, and the two "
                           "samples differ\n"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(dir / "out")) << "a first conversion that fails removes what it made";
  } else {
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(testing::read_file(dir / "out/Samples/Kick.wav"), testing::tiny_wav(4));
    EXPECT_EQ(testing::read_file(dir / "out/samples/kick.wav"), testing::tiny_wav(9));
  }
}

}  // namespace
}  // namespace tessel
