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

#include "support/fat_card.h"
#include "support/files.h"
#include "support/preset_folder.h"
#include "support/process.h"
#include "support/wav.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;
using testing::FatCard;
using testing::preset_xml;
using testing::read_file;
using testing::run_tesselconv;
using testing::sample_cell;
using testing::shell_quoted;
using testing::shell_succeeds;
using testing::write_file;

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

// Two presets converted into one project on a card, one with Kick.wav, one with kick.wav: FAT
// finds the first's copy under the second's name, and the second's copy goes beside it.
TEST(FatCard, APresetsCopyWhoseNameDiffersOnlyInCaseGoesBesideAnotherSetsCopy) {
  FatCard card;
  SKIP_WITHOUT_FAT(card);
  write_file(card.host() / "Verse/Kick.wav", testing::tiny_wav(4));
  write_file(card.host() / "Verse/preset.xml", preset_xml(sample_cell(0, 0, "./Kick.wav")));
  write_file(card.host() / "Chorus/kick.wav", testing::tiny_wav(9));
  write_file(card.host() / "Chorus/preset.xml", preset_xml(sample_cell(0, 0, "./kick.wav")));
  const std::string project = (card.root() / "Song").string();
  ASSERT_EQ(run_tesselconv(card.host(), {"Verse", project}).status, 0);
  const testing::ProcessRun chorus = run_tesselconv(card.host(), {"Chorus", project});
  ASSERT_EQ(chorus.status, 0) << chorus.err;
  EXPECT_NE(chorus.out.find("kick.wav is used by Verse.als with other content; this set's copy is kick 2.wav"),
            std::string::npos)
      << chorus.out;
  EXPECT_EQ(read_file(card.root() / "Song/Kick.wav"), testing::tiny_wav(4));
  EXPECT_EQ(read_file(card.root() / "Song/kick 2.wav"), testing::tiny_wav(9));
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
  ASSERT_TRUE(shell_succeeds("cp -a " + shell_quoted(card.root() / "out") + " " + shell_quoted(card.host() / "moved")));
  const testing::ProcessRun off = run_tesselconv(card.root(), {"Presets/Kit", (card.host() / "moved").string()});
  EXPECT_EQ(off.status, 0) << off.err;
  ASSERT_TRUE(
      shell_succeeds("cp -r " + shell_quoted(card.host() / "moved") + " " + shell_quoted(card.root() / "back")));
  const testing::ProcessRun back = run_tesselconv(card.root(), {"Presets/Kit", "back"});
  EXPECT_EQ(back.status, 0) << back.err;
}

}  // namespace
}  // namespace tessel
#endif
