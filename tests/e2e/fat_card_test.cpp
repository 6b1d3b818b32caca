// tesselconv on a real FAT file system, as a Blackbox card is: an image made by mkfs.vfat and
// mounted in user space by fusefat. FAT keeps no permission bits, no hard links and times to
// 2 s, and fusefat refuses the no-replace rename flag; copies, replacing what the converter wrote
// and recognising its own files after the card was mounted again must all work there.
#ifdef _WIN32
#include <gtest/gtest.h>

TEST(FatCard, RunsOnLinuxOnly) { GTEST_SKIP() << "fusefat mounts need Linux's FUSE"; }
#else
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <thread>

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

// Returns true when `command` exits with status 0 (its output discarded).
bool succeeds(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// Returns why FAT cards cannot be tested here, or the empty text.
std::string missing_fat_tools() {
  if (::access("/dev/fuse", R_OK | W_OK) != 0) return "/dev/fuse is missing or not usable here";
  for (const char* tool : {"mkfs.vfat", "fusefat", "fusermount"})
    if (!succeeds(std::string("command -v ") + tool)) return std::string(tool) + " is not installed";
  return {};
}

// A FAT image (32 MiB unless said otherwise) mounted at `root()` while it lives (and between
// unmount() and mount()).
class FatCard {
 public:
  explicit FatCard(const std::string& size = "32M") {
    fs::create_directories(mount_point_);
    made_ = succeeds("truncate -s " + size + " " + quoted(image_) + " && mkfs.vfat " + quoted(image_));
    if (made_) mount();
  }
  ~FatCard() { unmount(); }
  FatCard(const FatCard&) = delete;
  FatCard& operator=(const FatCard&) = delete;

  bool mounted() const { return mounted_; }
  const fs::path& root() const { return mount_point_; }
  const fs::path& host() const { return host_.path(); }

  // fusefat runs single-threaded (-s): its threaded mode can hang on concurrent requests.
  void mount() { mounted_ = made_ && succeeds("fusefat -s -o rw+ " + quoted(image_) + " " + quoted(mount_point_)); }
  void unmount() {
    if (mounted_) succeeds("fusermount -u -z " + quoted(mount_point_));
    mounted_ = false;
  }
  // Kills the fusefat process serving the card, as when the card is pulled out mid-read: every
  // later access to the mount fails with ENOTCONN. Returns false when no such process was found.
  bool pull_out() const {
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
      const std::string command = read_file(entry.path() / "cmdline");
      if (!command.starts_with("fusefat") || command.find(image_.string()) == std::string::npos) continue;
      return ::kill(std::stoi(entry.path().filename().string()), SIGKILL) == 0;
    }
    return false;
  }

 private:
  testing::TempDir host_;
  fs::path image_ = host_ / "card.img";
  fs::path mount_point_ = host_ / "card";
  bool made_ = false;
  bool mounted_ = false;
};

#define SKIP_WITHOUT_FAT(card)                                                        \
  if (const std::string why = missing_fat_tools(); !why.empty()) GTEST_SKIP() << why; \
  ASSERT_TRUE((card).mounted()) << "the FAT image could not be made or mounted"

// Puts Presets/Kit with two pads (one sample in a sub-folder) on the card.
void write_kit(const fs::path& card) {
  write_file(card / "Presets/Kit/Kick.wav", testing::tiny_wav(4));
  write_file(card / "Presets/Kit/Sub/Snare.wav", testing::tiny_wav(9));
  write_file(card / "Presets/Kit/preset.xml",
             preset_xml(sample_cell(0, 0, "./Kick.wav") + sample_cell(0, 1, "./Sub/Snare.wav")));
}

TEST(FatCard, ConvertsOntoTheCardAndAgainAfterItWasMountedAgain) {
  FatCard card;
  SKIP_WITHOUT_FAT(card);
  write_kit(card.root());
  const fs::path project = card.root() / "Presets/Kit Project";

  // Single mode writes beside the preset, onto the card, whose copies take no permission bits.
  const testing::ProcessRun first = run_tesselconv(card.root(), {"Presets/Kit"});
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_TRUE(read_file(project / "Kick.wav") == testing::tiny_wav(4));
  EXPECT_TRUE(read_file(project / "Sub/Snare.wav") == testing::tiny_wav(9));
  const std::string set = read_file(project / "Kit.als");
  ASSERT_FALSE(set.empty());

  // Again into the project it wrote: its own files are replaced (or, unchanged, left) in place.
  const testing::ProcessRun again = run_tesselconv(card.root(), {"Presets/Kit"});
  EXPECT_EQ(again.status, 0) << again.err;

  // A card taken out and put back: FAT's file numbers change, the record still fits.
  card.unmount();
  card.mount();
  ASSERT_TRUE(card.mounted());
  const testing::ProcessRun remounted = run_tesselconv(card.root(), {"Presets/Kit"});
  EXPECT_EQ(remounted.status, 0) << remounted.err;
  EXPECT_TRUE(read_file(project / "Kit.als") == set) << "the same set, left as it was";
  // fusefat does not truncate a file opened for writing: the user's edits remove and write anew.
  fs::remove(card.root() / "Presets/Kit/Kick.wav");
  write_file(card.root() / "Presets/Kit/Kick.wav", testing::tiny_wav(6));
  const testing::ProcessRun edited = run_tesselconv(card.root(), {"Presets/Kit"});
  EXPECT_EQ(edited.status, 0) << edited.err;
  EXPECT_TRUE(read_file(project / "Kick.wav") == testing::tiny_wav(6)) << "a changed source is copied again";

  // A set Live saved since is the user's.
  fs::remove(project / "Kit.als");
  write_file(project / "Kit.als", "saved by Live");
  const testing::ProcessRun saved = run_tesselconv(card.root(), {"Presets/Kit"});
  EXPECT_EQ(saved.status, 1);
  EXPECT_EQ(saved.err,
            (project / "Kit.als").string() +
                ": exists and was not written by tesselconv; move it away or choose another output folder\n");
  EXPECT_EQ(read_file(project / "Kit.als"), "saved by Live");
}

// FAT takes Kick.wav and kick.wav for one file: two different samples so named, copied from a
// disk that tells them apart onto the card, fail the preset instead of one replacing the other.
// The conversion made the project folder, so it removes it again, the first copy with it.
TEST(FatCard, SamplesWhoseNamesDifferOnlyInCaseNeverReplaceEachOther) {
  FatCard card;
  SKIP_WITHOUT_FAT(card);
  const fs::path kit = card.host() / "Kit";
  write_file(kit / "Kick.wav", testing::tiny_wav(4));
  write_file(kit / "kick.wav", testing::tiny_wav(9));
  write_file(kit / "preset.xml", preset_xml(sample_cell(0, 0, "./Kick.wav") + sample_cell(0, 1, "./kick.wav")));
  const testing::ProcessRun run = run_tesselconv(card.host(), {"Kit", (card.root() / "out").string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("copying kick.wav: "), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(card.root() / "out")) << "a first conversion that fails removes what it made";
}

// The card pulled out while a sample is copied from it: the error names the sample on the card and
// says the card may have been removed, and the first conversion leaves no project behind.
TEST(FatCard, ACardPulledOutDuringACopyIsNamedAsTheCause) {
  FatCard card("128M");
  SKIP_WITHOUT_FAT(card);
  write_file(card.root() / "Presets/Kit/Big.wav", testing::tiny_wav() + std::string(96u << 20, '\x01'));
  write_file(card.root() / "Presets/Kit/preset.xml", preset_xml(sample_cell(0, 0, "./Big.wav")));
  const fs::path out = card.host() / "out";
  testing::Process run({(card.root() / "Presets/Kit").string(), out.string()});
  // Pulled out once the copy is under way: its temporary is in the project.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  const auto copying = [&] {
    std::error_code error;
    for (auto it = fs::directory_iterator(out, error); !error && it != fs::directory_iterator(); ++it)
      if (it->path().filename().string().starts_with(".tessel-copy-")) return true;
    return false;
  };
  while (!copying() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  ASSERT_TRUE(copying()) << "the copy never started";
  ASSERT_TRUE(card.pull_out());
  const testing::ProcessRun pulled = run.wait();
  EXPECT_EQ(pulled.status, 1);
  EXPECT_EQ(pulled.err, "copying Big.wav: " + (card.root() / "Presets/Kit/Big.wav").string() +
                            ": Transport endpoint is not connected (os error 107); the card may have been removed\n");
  EXPECT_FALSE(fs::exists(out)) << "a first conversion that fails removes what it made";
}

TEST(FatCard, AProjectMovedBetweenTheCardAndAnotherDiskIsStillRecognised) {
  FatCard card;
  SKIP_WITHOUT_FAT(card);
  write_kit(card.root());
  ASSERT_EQ(run_tesselconv(card.root(), {"Presets/Kit", "out"}).status, 0);
  // Copied off the card with its times (to the 2 s FAT keeps), and back onto it without them.
  ASSERT_TRUE(succeeds("cp -a " + quoted(card.root() / "out") + " " + quoted(card.host() / "moved")));
  const testing::ProcessRun off = run_tesselconv(card.root(), {"Presets/Kit", (card.host() / "moved").string()});
  EXPECT_EQ(off.status, 0) << off.err;
  ASSERT_TRUE(succeeds("cp -r " + quoted(card.host() / "moved") + " " + quoted(card.root() / "back")));
  const testing::ProcessRun back = run_tesselconv(card.root(), {"Presets/Kit", "back"});
  EXPECT_EQ(back.status, 0) << back.err;
}

}  // namespace
}  // namespace tessel
#endif
