// A conversion interrupted at every step that changes the disk, as a crash, a force-quit or a
// full disk would interrupt it. The test build of the converter (tesselconv_faults) counts these
// steps; each is in turn made to end the process (status 137, nothing after it runs) or to fail
// with a full disk. After each, the project folder must hold the previous project whole or the
// new one whole, never a set that the record does not vouch for; a failure must leave the
// previous state (or, past the last step that places the set, say that the new set is in
// place); and the next ordinary conversion must give what one uninterrupted run gives. This
// holds in a plain folder, with the preset, its samples and the project named outside ASCII, and
// on a FAT card (Linux: a fusefat mount), whose renames and times differ.
//
// The steps of a re-conversion that adds a sample and changes the tempo, in order:
//   lock           open (or create) Ableton Project Info/tessel-lock and hold it
//   record #1      create, write, rename tessel-files.txt: it now expects the new sample copy
//   new folder     create More/ for the new sample
//   copy           create, write, rename the copy: the record already vouches for it
//   record #2      create, write, rename: the copy as made, and the new set expected (size, CRC)
//   set            create, write, rename Kit.als: the record vouches for the old and the new set
//   record #3      create, write, rename: the new set as written, its origin
// A first conversion creates the project folder and Ableton Project Info before the lock, and
// copies every sample. A failure removes what the run added (its fresh copies; on a first
// conversion the record, the lock and the folders too); one at record #3 leaves the new project,
// which record #2 vouches for, and says so.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "driver/written_files.h"
#include "files/folder.h"
#include "files/path_text.h"
#include "support/files.h"
#include "support/gzip.h"
#include "support/preset_folder.h"
#include "support/process.h"
#include "support/wav.h"
#ifndef _WIN32
#include "support/fat_card.h"
#endif

namespace tessel {
namespace {

namespace fs = std::filesystem;
using testing::preset_xml;
using testing::Process;
using testing::ProcessRun;
using testing::read_file;
using testing::sample_cell;
using testing::set_environment;
using testing::write_file;

// The end of the error text of a full disk.
#ifdef _WIN32
constexpr std::string_view kDiskFull = "(os error 112)";
#else
constexpr std::string_view kDiskFull = "(os error 28)";
#endif

// The project's files below its folder (Ableton Project Info left out), each with its content;
// a set's is its XML with the sample times (which each copy gets anew) taken out.
using ProjectState = std::map<std::string, std::string>;

ProjectState state_of(const fs::path& project, bool with_temporaries = true) {
  ProjectState state;
  const std::regex sample_time("<LastModDate Value=\"[0-9]+\" />");
  for (auto& [relative, content] : testing::project_files(project)) {
    if (!with_temporaries && path_text(relative.filename()).starts_with(".tessel-copy-")) continue;
    if (relative.extension() == ".als") {
      const Result<std::string> xml = testing::gzip_decompress(content);
      content = xml ? std::regex_replace(*xml, sample_time, "<LastModDate />") : "damaged set";
    }
    state[path_text(relative)] = std::move(content);
  }
  return state;
}

// Returns what is wrong with the set `set_name` in `project` as the record sees it: nothing when
// there is no set or the record holds it, or expects it, with its size and checksum.
std::string unvouched_set(const fs::path& project, const std::string& set_name) {
  const fs::path set = project / path_from_utf8(set_name);
  const Result<std::optional<FileStatus>> status = entry_status(set);
  if (!status || !*status) return {};
  const Result<Folder> info = Folder::open(project / "Ableton Project Info");
  if (!info) return "the set is there, but no record: " + info.error();
  const WrittenFiles record = WrittenFiles::load(*info);
  if (record.wrote(set_name, **status)) return {};
  const std::uint32_t checksum = content_checksum(read_file(set));
  for (const WrittenFile* known : {record.find(set_name), record.find_expected(set_name)})
    if (known != nullptr && known->checksum == checksum && known->size == (*status)->size) return {};
  return "the record vouches for no such set";
}

// Returns the files of `expected` that `state` lacks or holds otherwise, as text; every sample
// the set refers to is among them.
std::string missing_from(const ProjectState& state, const ProjectState& expected) {
  std::string missing;
  for (const auto& [name, content] : expected) {
    const auto there = state.find(name);
    if (there == state.end() || there->second != content) missing += name + " ";
  }
  return missing;
}

// Where the card is, and what the preset, its samples and the project are called (UTF-8).
struct Place {
  const char* name;
  bool on_fat;
  const char* kit;
  const char* kick;
  const char* snare;  // in a sub-folder
  const char* added;  // in a folder of its own, which the second version of the preset adds
  const char* project;
};

void PrintTo(const Place& place, std::ostream* out) { *out << place.name; }

class CrashPoints : public ::testing::TestWithParam<Place> {
 protected:
  void SetUp() override {
#ifdef _WIN32
    if (GetParam().on_fat) GTEST_SKIP() << "fusefat mounts need Linux's FUSE";
#else
    if (GetParam().on_fat) {
      if (const std::string why = testing::missing_fat_tools(); !why.empty()) GTEST_SKIP() << why;
      card_.emplace();
      ASSERT_TRUE(card_->mounted()) << "the FAT image could not be made or mounted";
      root_ = card_->root();
    }
#endif
    project_ = root_ / path_from_utf8(GetParam().project);
    write_file(kit() / path_from_utf8(GetParam().kick), testing::tiny_wav(8));
    write_file(kit() / path_from_utf8(GetParam().snare), testing::tiny_wav(12));
    write_file(kit() / path_from_utf8(GetParam().added), testing::tiny_wav(20));
  }

  fs::path kit() const { return root_ / path_from_utf8(GetParam().kit); }
  std::string set_name() const { return std::string(GetParam().kit) + ".als"; }

  // Writes the preset: its first version plays two samples at 120, the second adds a third, in a
  // folder of its own, and plays at 133.
  void write_preset(int version) {
    const Place& place = GetParam();
    std::string cells =
        sample_cell(0, 0, std::string("./") + place.kick) + sample_cell(0, 1, std::string("./") + place.snare);
    if (version == 2) cells += sample_cell(0, 2, std::string("./") + place.added);
    const std::string tempo = version == 2 ? "133" : "120";
    fs::remove(kit() / "preset.xml");  // fusefat does not shorten a file opened for truncation
    write_file(kit() / "preset.xml",
               preset_xml(cells + "<cell type=\"song\"><params globtempo=\"" + tempo + "\"/></cell>"));
  }

  ProcessRun convert(const std::optional<fs::path>& program = std::nullopt) {
    Process run({GetParam().kit, path_text(project_)}, {.cwd = root_, .program = program});
    return run.wait();
  }

  // Puts the project as it is before the run under test: absent for a first conversion, the
  // first version converted for a re-conversion; the preset is then the second version.
  void prepare(bool first) {
    fs::remove_all(project_);
    if (!first) {
      write_preset(1);
      const ProcessRun made = convert();
      ASSERT_EQ(made.status, 0) << made.err;
    }
    write_preset(2);
  }

  // Returns the number of steps the test build takes for the run under test.
  std::size_t count_steps(bool first) {
    prepare(first);
    const fs::path log = logs_ / "steps.log";
    fs::remove(log);
    set_environment("TESSEL_FAULT_LOG", path_text(log));
    const ProcessRun run = convert(fs::path(TESSELCONV_FAULTS_PATH));
    set_environment("TESSEL_FAULT_LOG", "");
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string steps = read_file(log);
    return std::size_t(std::count(steps.begin(), steps.end(), '\n'));
  }

  // Returns the number of the step that first renames the record into place in the run under
  // test, or 0.
  std::size_t first_record_rename(bool first) {
    count_steps(first);
    std::istringstream steps(read_file(logs_ / "steps.log"));
    std::size_t step = 0;
    for (std::string change, path; steps >> step >> change && std::getline(steps, path);)
      if (change == "rename" && path.find("tessel-files.txt") != std::string::npos) return step;  // \r\n on Windows
    return 0;
  }

  // Interrupts the run at every step in turn, both ways, and checks each as the top says;
  // returns the number of steps.
  std::size_t interrupt_everywhere(bool first) {
    prepare(first);
    const ProjectState before = state_of(project_);
    EXPECT_EQ(convert().status, 0);
    const ProjectState after = state_of(project_);
    const std::size_t steps = count_steps(first);
    EXPECT_GT(steps, 10u);
    for (std::size_t step = 1; step <= steps; ++step) {
      for (const std::string kind : {"kill", "error"}) {
        SCOPED_TRACE((first ? "first conversion, " : "re-conversion, ") + kind + " at step " + std::to_string(step));
        prepare(first);
        set_environment("TESSEL_FAULT_STEP", std::to_string(step));
        set_environment("TESSEL_FAULT_KIND", kind);
        const ProcessRun run = convert(fs::path(TESSELCONV_FAULTS_PATH));
        set_environment("TESSEL_FAULT_STEP", "");
        set_environment("TESSEL_FAULT_KIND", "");
        check_interrupted(run, kind == "kill", before, after);
        const ProcessRun again = convert();
        EXPECT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(state_of(project_), after) << "the next conversion gives what one uninterrupted run gives";
      }
    }
    return steps;
  }

  void check_interrupted(const ProcessRun& run, bool killed, const ProjectState& before, const ProjectState& after) {
    const ProjectState now = state_of(project_, false);
    EXPECT_EQ(unvouched_set(project_, set_name()), "");
    const bool has_new_set = now.contains(set_name()) && now.at(set_name()) == after.at(set_name());
    if (has_new_set)
      EXPECT_EQ(missing_from(now, after), "") << "the new set with every sample it plays";
    else if (!before.empty())
      EXPECT_EQ(missing_from(now, before), "") << "the old project whole";
    else
      EXPECT_FALSE(now.contains(set_name()));
    if (killed) {
      EXPECT_EQ(run.status, 137);
      return;
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(kDiskFull), std::string::npos) << run.err;
    if (run.err.find("is complete and in place") != std::string::npos) {
      EXPECT_EQ(now, after) << "a failure after the new set was placed and vouched for leaves the new project";
    } else {
      EXPECT_EQ(now, before) << "a failure leaves the previous state: " << run.err;
      if (before.empty()) {
        EXPECT_FALSE(fs::exists(project_)) << "a first conversion removes what it made";
      }
    }
  }

  testing::TempDir logs_;
  testing::TempDir folder_;
#ifndef _WIN32
  std::optional<testing::FatCard> card_;
#endif
  fs::path root_ = folder_.path();
  fs::path project_;
};

TEST_P(CrashPoints, EveryStepOfAFirstConversionAndOfAReconversion) {
  const std::size_t first = interrupt_everywhere(true);
  const std::size_t again = interrupt_everywhere(false);
  std::printf(
      "crash points covered (%s): %zu steps of a first conversion and %zu of a re-conversion, "
      "each ended and failed in turn\n",
      GetParam().name, first, again);
}

// A card that dates a file when it is closed or renamed (FAT, fusefat) and a run slowed down
// between writing the record and renaming it into place: the record's next save must still see
// the record as its own, and the next conversion the project.
TEST_P(CrashPoints, ARecordPlacedSlowlyStaysTheRunsOwn) {
  for (const bool first : {true, false}) {
    SCOPED_TRACE(first ? "first conversion" : "re-conversion");
    prepare(first);
    ASSERT_EQ(convert().status, 0);
    const ProjectState after = state_of(project_);
    const std::size_t step = first_record_rename(first);
    ASSERT_NE(step, 0u);
    prepare(first);
    set_environment("TESSEL_FAULT_STEP", std::to_string(step));
    set_environment("TESSEL_FAULT_KIND", "pause");
    const ProcessRun slow = convert(fs::path(TESSELCONV_FAULTS_PATH));
    set_environment("TESSEL_FAULT_STEP", "");
    set_environment("TESSEL_FAULT_KIND", "");
    EXPECT_EQ(slow.status, 0) << slow.err;
    EXPECT_EQ(state_of(project_), after);
    const ProcessRun again = convert();
    EXPECT_EQ(again.status, 0) << again.err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Places, CrashPoints,
    ::testing::Values(Place{"Folder", false, "Kit", "Kick.wav", "Sub/Snare.wav", "More/New.wav", "P"},
                      Place{"NamesOutsideAscii", false, "Kït Ωmega", "Kick é.wav", "Süb/Snäre.wav", "Möre/Nëw ✓.wav",
                            "P ü"},
                      // fusefat makes no name outside ASCII (EPERM), though FAT could hold one.
                      Place{"FatCard", true, "Kit", "Kick.wav", "Sub/Snare.wav", "More/New.wav", "P"}),
    [](const ::testing::TestParamInfo<Place>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tessel
