// Converts the bundled example preset with the built tesselconv and checks the set it writes:
// consistent ids, only plain finite numbers, the same content on every run, and the structure
// that Live's own documents have.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include "document/ids.h"
#include "document/xml_tree.h"
#include "files/path_text.h"
#include "support/files.h"
#include "support/gzip.h"
#include "support/platform.h"
#include "support/process.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;

using testing::read_file;

// Converts the example preset into `out`, with `options` first; returns how tesselconv ran.
testing::ProcessRun convert_example(const fs::path& out, std::vector<std::string> options = {}) {
  options.insert(options.end(), {EXAMPLE_PRESET_DIR, path_text(out)});
  return testing::run_tesselconv(out.parent_path(), options);
}

// Checks that every pointee id of the set `xml` is unique and below its NextPointeeId.
void expect_unique_pointee_ids(const std::string& xml) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(xml.c_str()));
  const auto next = child_value(find_path(doc.document_element(), "LiveSet"), "NextPointeeId");
  ASSERT_TRUE(next.has_value());
  const long long limit = std::stoll(*next);
  std::set<long long> seen;
  std::vector<Element> pending{doc.document_element()};
  while (!pending.empty()) {
    const Element e = pending.back();
    pending.pop_back();
    if (is_pointee_bearing(e)) {
      const long long id = std::stoll(*attribute(e, "Id"));
      EXPECT_LT(id, limit) << e.name();
      EXPECT_TRUE(seen.insert(id).second) << "duplicate id " << id << " on " << e.name();
    }
    for (Element c : e.children()) pending.push_back(c);
  }
  EXPECT_GT(seen.size(), 1000u);
}

class ExampleSet : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = std::make_unique<testing::TempDir>();
    out_ = *folder_ / "Demo Kit Project";
    const testing::ProcessRun run = convert_example(out_);
    status_ = run.status;
    summary_ = run.out;
  }
  static void TearDownTestSuite() { folder_.reset(); }

  static std::string set_xml() {
    auto xml = testing::gzip_decompress(read_file(out_ / "Demo Kit.als"));
    EXPECT_TRUE(xml.has_value());
    return xml.value_or("");
  }

  static inline std::unique_ptr<testing::TempDir> folder_;
  static inline fs::path out_;
  static inline int status_ = -1;
  static inline std::string summary_;
};

TEST_F(ExampleSet, ConvertsWithEveryPadSounding) {
  ASSERT_EQ(status_, 0);
  const std::string& summary = summary_;
  EXPECT_NE(summary.find("  pads: 16  scenes: "), std::string::npos) << summary;
  EXPECT_EQ(summary.find("missing samples"), std::string::npos) << summary;
  EXPECT_EQ(summary.find("silent tracks"), std::string::npos) << summary;
  EXPECT_TRUE(fs::is_directory(out_ / "Ableton Project Info"));
}

TEST_F(ExampleSet, PointeeIdsAreUniqueAndBelowNextPointeeId) {
  ASSERT_EQ(status_, 0);
  expect_unique_pointee_ids(set_xml());
}

TEST_F(ExampleSet, NumbersAreFiniteWithoutExponent) {
  ASSERT_EQ(status_, 0);
  const std::string xml = set_xml();
  const std::regex bad(R"re(="[-+]?(?:[0-9]+\.?[0-9]*[eE][-+]?[0-9]+|(?:nan|inf|infinity))")re", std::regex::icase);
  std::smatch m;
  EXPECT_FALSE(std::regex_search(xml, m, bad)) << m.str();
}

// Returns the set's XML, written on one line, as one element per line.
std::vector<std::string> element_lines(std::string_view xml) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < xml.size();) {
    const std::size_t cut = xml.find("><", start);
    const std::size_t end = cut == std::string_view::npos ? xml.size() : cut + 1;
    lines.emplace_back(xml.substr(start, end - start));
    start = end;
  }
  return lines;
}

// Returns where two sets first differ, element by element, with two lines of each around it;
// empty when they are equal.
std::string first_difference(std::string_view first, std::string_view second) {
  const std::vector<std::string> a = element_lines(first), b = element_lines(second);
  const std::size_t at = std::ranges::mismatch(a, b).in1 - a.begin();
  if (at == a.size() && at == b.size()) return "";
  const auto around = [at](const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t k = at < 2 ? 0 : at - 2; k < std::min(lines.size(), at + 3); ++k)
      text += (k == at ? "> " : "  ") + lines[k] + "\n";
    return text.empty() ? "  (the set ends here)\n" : text;
  };
  return "element " + std::to_string(at + 1) + " differs\nfirst run:\n" + around(a) + "second run:\n" + around(b);
}

TEST_F(ExampleSet, ConvertingAgainGivesTheSameSetApartFromSampleDates) {
  ASSERT_EQ(status_, 0);
  const std::regex dates(R"(<LastModDate Value="[0-9]+" />)");
  const std::string first = std::regex_replace(set_xml(), dates, "<LastModDate />");
  ASSERT_EQ(convert_example(out_).status, 0);
  const std::string second = std::regex_replace(set_xml(), dates, "<LastModDate />");
  EXPECT_EQ(first_difference(first, second), "");
}

TEST(SetDifference, ShowsTheFirstElementThatDiffers) {
  EXPECT_EQ(first_difference("<a><b /><c /></a>", "<a><b /><c /></a>"), "");
  EXPECT_EQ(first_difference("<a><b Value=\"1\" /><c /></a>", "<a><b Value=\"2\" /><c /></a>"),
            "element 2 differs\n"
            "first run:\n  <a>\n> <b Value=\"1\" />\n  <c />\n  </a>\n"
            "second run:\n  <a>\n> <b Value=\"2\" />\n  <c />\n  </a>\n");
  EXPECT_EQ(first_difference("<a></a>", "<a>"), "element 2 differs\nfirst run:\n  <a>\n> </a>\nsecond run:\n  <a>\n");
}

// The Live format checkers, run by the tests below from SHARED_TOOLS_DIR.
constexpr const char* kCheckers[] = {"live-skeleton", "live-lint"};

// Returns why the Live format checkers cannot run here; nothing when they can.
std::optional<std::string> checkers_unavailable() {
#ifdef _WIN32
  return "the Live format checkers run in Python beside Wine, in the Linux build";
#else
  for (const char* tool : kCheckers)
    if (!fs::exists(fs::path(SHARED_TOOLS_DIR) / tool))
      return "the Live format checkers are not in " + std::string(SHARED_TOOLS_DIR) +
             " (configure with -DTESSEL_LIVE_TOOLS=folder)";
  return std::nullopt;
#endif
}

// Whether this is a CI run, which must check everything it can.
bool in_ci() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string_view(ci) == "true";
}

// Returns true when the Live format checkers can run here. Otherwise the test is marked, and the
// caller returns: failed in a CI run on Linux, which must check the sets (CI has the checkers),
// else skipped (a clone outside the team's machines lacks them; Windows runs them in the Linux build).
bool checkers_here() {
  const std::optional<std::string> unavailable = checkers_unavailable();
  if (!unavailable) return true;
  if (in_ci() && !testing::kWindows)
    ADD_FAILURE() << *unavailable;
  else
    [&] { GTEST_SKIP() << *unavailable; }();
  return false;
}

// Runs the Live format checker `tool` (checkers_here() says it can) with `options` after the
// set; returns its exit status, with what it printed in `output`.
int run_checker([[maybe_unused]] const char* tool, [[maybe_unused]] const fs::path& set,
                [[maybe_unused]] std::string& output, [[maybe_unused]] const char* options = "") {
#ifdef _WIN32
  return -1;
#else
  const fs::path checker = fs::path(SHARED_TOOLS_DIR) / tool;
  const fs::path log = set.string() + "." + tool + ".log";
  const std::string command =
      "python3 '" + checker.string() + "' '" + set.string() + "' " + options + " > '" + log.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  output = read_file(log);
  fs::remove(log);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
#endif
}

TEST_F(ExampleSet, MatchesLiveStructureAndConsistency) {
  ASSERT_EQ(status_, 0);
  if (!checkers_here()) return;
  std::string output;
  EXPECT_EQ(run_checker("live-skeleton", out_ / "Demo Kit.als", output, "--attributes"), 0) << output;
  EXPECT_EQ(run_checker("live-lint", out_ / "Demo Kit.als", output), 0) << output;
}

// The example converted with its pads in one Drum Rack: the same checks on the kit set.
TEST(ExampleKitSet, HasUniqueIdsAndMatchesLiveStructureAndConsistency) {
  testing::TempDir folder;
  const fs::path out = folder / "Demo Kit Project";
  const testing::ProcessRun run = convert_example(out, {"--drum-rack"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("A1: plays in the kit's Drum Rack on note 48"), std::string::npos) << run.out;
  const fs::path set = out / "Demo Kit.als";
  const auto xml = testing::gzip_decompress(read_file(set));
  ASSERT_TRUE(xml.has_value());
  EXPECT_NE(xml->find("<DrumGroupDevice "), std::string::npos);
  expect_unique_pointee_ids(*xml);

  if (!checkers_here()) return;
  std::string output;
  EXPECT_EQ(run_checker("live-skeleton", set, output, "--attributes"), 0) << output;
  for (const char* kind : {"DrumGroupDevice:", "DrumBranch:", "ReturnBranch:", "AudioBranchSendInfo:", "MixerDevice:"})
    EXPECT_NE(output.find(std::string(kind) + " ok"), std::string::npos) << kind << "\n" << output;
  EXPECT_EQ(run_checker("live-lint", set, output), 0) << output;
}

// The example without its kick, in one Drum Rack: the kick's chain is there for Live to mend, the
// summary says so once, and the set is sound apart from the one sample it cannot find.
TEST(ExampleKitSet, AMissingSampleIsAChainLiveCanMend) {
  testing::TempDir folder;
  const fs::path preset = folder / "Demo Kit";
  fs::copy(fs::path(EXAMPLE_PRESET_DIR), preset, fs::copy_options::recursive);
  fs::remove(preset / "Kick.wav");
  const fs::path out = folder / "Demo Kit Project";
  const testing::ProcessRun run =
      testing::run_tesselconv(folder.path(), {"--drum-rack", path_text(preset), path_text(out)});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string said = "  A1 Kick: in the kit's Drum Rack on note 48; its sample is missing\n";
  const auto at = run.out.find(said);
  EXPECT_NE(at, std::string::npos) << run.out;
  EXPECT_EQ(run.out.find(said, at + 1), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("silent tracks"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("A1: "), std::string::npos) << run.out;

  const fs::path set = out / "Demo Kit.als";
  if (!checkers_here()) return;
  std::string output;
  EXPECT_EQ(run_checker("live-skeleton", set, output, "--attributes"), 0) << output;
  run_checker("live-lint", set, output);
  const std::string expected = set.string() + ": sample reference 'Kick.wav' does not resolve next to the set\n" +
                               set.string() + ": sample path '" + (out / "Kick.wav").string() +
                               "' does not exist\nsummary: 2 problem(s)\n";
  EXPECT_EQ(output, expected);
}

}  // namespace
}  // namespace tessel
