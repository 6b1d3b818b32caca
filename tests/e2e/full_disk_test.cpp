// tesselconv writing onto a disk that fills up: a small tmpfs mounted for the test. A
// re-conversion that runs out of space reports it and leaves the previous project whole, which
// the next run takes up again; a first conversion that runs out leaves nothing behind.
#ifndef __linux__
#include <gtest/gtest.h>

TEST(FullDisk, RunsOnLinuxOnly) { GTEST_SKIP() << "mounts a tmpfs, which only Linux has"; }
#else
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <map>

#include <gtest/gtest.h>

#include "support/files.h"
#include "support/preset_folder.h"
#include "support/process.h"
#include "support/wav.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;
using testing::preset_xml;
using testing::read_file;
using testing::run_tesselconv;
using testing::sample_cell;
using testing::write_file;

// A tmpfs of 1 MiB mounted in a temporary folder while it lives.
class SmallDisk {
 public:
  SmallDisk() {
    fs::create_directories(root());
    if (::mount("tmpfs", root().c_str(), "tmpfs", 0, "size=1m") != 0)
      why_not_ = std::string("a tmpfs cannot be mounted here: ") + std::strerror(errno);
  }
  ~SmallDisk() {
    if (why_not_.empty()) ::umount2(root().c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  // Returns why the disk could not be mounted, or the empty text.
  const std::string& why_not() const { return why_not_; }
  fs::path root() const { return host_ / "disk"; }

 private:
  testing::TempDir host_;
  std::string why_not_;
};

// Returns every file below `folder` with its content.
std::map<fs::path, std::string> files_below(const fs::path& folder) {
  std::map<fs::path, std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), folder)] = read_file(entry.path());
  return files;
}

// A preset of two small samples at `tempo`, and with a sample of `big` bytes more when not 0.
// Each sample is written once: written again, it would have a new date, and the set with it.
void write_kit(const fs::path& kit, const std::string& tempo, std::size_t big = 0) {
  const auto write_once = [&](const char* name, const std::string& content) {
    if (!fs::exists(kit / name)) write_file(kit / name, content);
  };
  write_once("Kick.wav", testing::tiny_wav(400));
  write_once("Snare.wav", testing::tiny_wav(900));
  std::string cells = sample_cell(0, 0, "./Kick.wav") + sample_cell(0, 1, "./Snare.wav");
  if (big != 0) {
    write_once("Big.wav", testing::tiny_wav() + std::string(big, '\x01'));
    cells += sample_cell(0, 2, "./Big.wav");
  }
  write_file(kit / "preset.xml",
             preset_xml(cells + R"(<cell type="song"><params globtempo=")" + tempo + R"("/></cell>)"));
}

TEST(FullDisk, AReconversionThatRunsOutOfSpaceLeavesThePreviousProjectWhole) {
  SmallDisk disk;
  if (!disk.why_not().empty()) GTEST_SKIP() << disk.why_not();
  testing::TempDir card;
  const fs::path project = disk.root() / "Kit Project";
  write_kit(card / "Kit", "120");
  const testing::ProcessRun first = run_tesselconv(card.path(), {"Kit", project.string()});
  ASSERT_EQ(first.status, 0) << first.err;
  const std::map<fs::path, std::string> before = files_below(project);

  write_kit(card / "Kit", "96", 2u << 20);  // a new sample larger than the whole disk
  const testing::ProcessRun full = run_tesselconv(card.path(), {"Kit", project.string()});
  EXPECT_EQ(full.status, 1);
  EXPECT_NE(full.err.find("No space left on device"), std::string::npos) << full.err;
  EXPECT_NE(full.err.find("Big.wav"), std::string::npos) << "names the copy that did not fit: " << full.err;
  EXPECT_EQ(files_below(project), before) << "the set, the record and the samples as they were, nothing added";

  // The next run takes the project up again.
  write_kit(card / "Kit", "120");
  const testing::ProcessRun again = run_tesselconv(card.path(), {"Kit", project.string()});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(read_file(project / "Kit.als"), before.at("Kit.als"));
}

TEST(FullDisk, AFirstConversionThatRunsOutOfSpaceLeavesNothing) {
  SmallDisk disk;
  if (!disk.why_not().empty()) GTEST_SKIP() << disk.why_not();
  testing::TempDir card;
  write_kit(card / "Kit", "120", 2u << 20);
  for (const std::vector<std::string>& args : {std::vector<std::string>{"Kit", (disk.root() / "Kit Project").string()},
                                               std::vector<std::string>{"--app", disk.root().string(), "Kit"}}) {
    SCOPED_TRACE(args.front());
    const testing::ProcessRun run = run_tesselconv(card.path(), args);
    EXPECT_NE((run.err + run.out).find("No space left on device"), std::string::npos) << run.err << run.out;
    EXPECT_TRUE(fs::is_empty(disk.root())) << "the project folder it made is gone";
  }
}

}  // namespace
}  // namespace tessel
#endif
