// The file layer on its own: temporary names and which are stale, files put in place whole or
// not at all (and never over what appeared or changed since it was looked at), links refused,
// size limits, real paths, the project lock, errors that name the file that failed, and files
// read from a card that no name, link or rename can lead off it.
#include <cerrno>
#include <optional>

#include <gtest/gtest.h>

#include "files/card_root.h"
#include "files/file_error.h"
#include "files/file_status.h"
#include "files/folder.h"
#include "files/path_text.h"
#include "files/read_file.h"
#include "files/temporary.h"
#include "support/files.h"
#include "support/platform.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::write_file;

// Returns the names in `folder` that are temporary files of this converter.
std::vector<std::string> temporaries_in(const fs::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder))
    if (is_temporary_name(path_text(entry.path().filename()))) found.push_back(path_text(entry.path().filename()));
  return found;
}

TEST(Temporaries, AreNamedForTheirProcessAndOursWhateverProcessTheyName) {
  const std::string self = std::to_string(current_process_id());
  EXPECT_EQ(temporary_name(3), ".tessel-copy-" + self + "-3");
  struct Case {
    std::string name;
    bool temporary, own;
  };
  const Case cases[] = {
      {".tessel-copy-" + self + "-0", true, true},
      {".tessel-copy-1-7", true, true},  // another process's, whether it still runs or not
      {".TESSEL-COPY-" + self + "-0", true,
       false},  // a temporary's name on a case-blind file system, not ours to remove
      {".tessel-copy-99999999999-0", true, false},  // no process has such an id
      {".tessel-copy--0", true, false},
      {".tessel-copy-12-", true, false},
      {".tessel-copy-12-x", true, false},
      {".tessel-cop", false, false},
      {"kick.wav", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_temporary_name(c.name), c.temporary) << c.name;
    EXPECT_EQ(is_own_temporary(c.name), c.own) << c.name;
  }
}

TEST(Folder, PutsAFileInPlaceOnlyOverWhatWasLookedAt) {
  // What is at the name when the caller looks, and what happens before the file is put in place.
  enum class Before { nothing, file };
  enum class Meanwhile { nothing, changed, removed, appeared };
  struct Case {
    const char* what;
    Before before;
    bool replace_what_was_seen;  // the caller passes the status it saw; otherwise nothing
    Meanwhile meanwhile;
    std::string error;  // after "PATH: "; empty for success
  };
  const Case cases[] = {
      {"a free name", Before::nothing, false, Meanwhile::nothing, ""},
      {"a file the caller saw", Before::file, true, Meanwhile::nothing, ""},
      {"a file the caller saw, removed since", Before::file, true, Meanwhile::removed, ""},
      {"a file that appeared after the caller found the name free", Before::nothing, false, Meanwhile::appeared,
       "exists"},
      {"a file changed since the caller saw it", Before::file, true, Meanwhile::changed,
       "changed while the conversion ran; it is not replaced"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir dir;
    if (c.before == Before::file) write_file(dir / "set.als", "old");
    const Result<Folder> folder = Folder::open(dir.path());
    ASSERT_TRUE(folder) << folder.error();
    const Result<std::optional<FileStatus>> seen = folder->entry_status("set.als");
    ASSERT_TRUE(seen) << seen.error();
    if (c.meanwhile == Meanwhile::changed) write_file(dir / "set.als", "the user's, longer");
    if (c.meanwhile == Meanwhile::removed) fs::remove(dir / "set.als");
    if (c.meanwhile == Meanwhile::appeared) write_file(dir / "set.als", "appeared");
    const std::string before = read_file(dir / "set.als");

    const Result<FileStatus> written =
        folder->write_atomically("set.als", "new", c.replace_what_was_seen ? *seen : std::nullopt);
    if (c.error.empty()) {
      ASSERT_TRUE(written) << written.error();
      EXPECT_EQ(read_file(dir / "set.als"), "new");
      EXPECT_EQ(written->size, 3u);
    } else {
      ASSERT_FALSE(written);
      const std::string shown = path_text(dir / "set.als") + ": ";
      EXPECT_TRUE(written.error().starts_with(shown)) << written.error();
      if (c.error != "exists") {
        EXPECT_EQ(written.error(), shown + c.error);
      }
      EXPECT_EQ(read_file(dir / "set.als"), before) << "what is there stays";
    }
    EXPECT_EQ(temporaries_in(dir.path()), std::vector<std::string>{}) << "nothing is left behind";
  }
}

TEST(Folder, CopiesInAtMostTheSourcesSize) {
  testing::TempDir dir;
  write_file(dir / "source.wav", "0123456789");
  const Result<ReadFile> source = ReadFile::open(dir / "source.wav");
  ASSERT_TRUE(source) << source.error();
  Result<FileStatus> status = source->status();
  ASSERT_TRUE(status);
  status->size = 4;  // the size seen when the copy was planned
  const Result<Folder> folder = Folder::open(dir.path());
  ASSERT_TRUE(folder);
  const Result<FileStatus> copied = folder->copy_in("copy.wav", *source, *status, std::nullopt);
  ASSERT_TRUE(copied) << copied.error();
  EXPECT_EQ(read_file(dir / "copy.wav"), "0123");
  EXPECT_EQ(temporaries_in(dir.path()), std::vector<std::string>{});
}

TEST(Folder, RefusesAChildFolderThatIsALink) {
  if (testing::kWindows) GTEST_SKIP() << testing::kNoLinksOnWindows;
  testing::TempDir dir;
  fs::create_directories(dir / "elsewhere");
  fs::create_directory_symlink(dir / "elsewhere", dir / "linked");
  const Result<Folder> folder = Folder::open(dir.path());
  ASSERT_TRUE(folder);
  const Result<Folder> child = folder->child("linked", true);
  ASSERT_FALSE(child);
  EXPECT_TRUE(child.error() == testing::os_error(dir / "linked", ELOOP, 0) ||
              child.error() == testing::os_error(dir / "linked", ENOTDIR, 0))
      << child.error();
}

TEST(Folder, ASecondHoldOnTheLockWaitsAndThenFails) {
  testing::TempDir dir;
  const Result<Folder> folder = Folder::open(dir.path());
  ASSERT_TRUE(folder);
  std::optional<FileLock> first = folder->lock("tessel-lock", std::chrono::milliseconds(0)).value_or(std::nullopt);
  ASSERT_TRUE(first) << "a free lock is taken at once";
  const Result<std::optional<FileLock>> second = folder->lock("tessel-lock", std::chrono::milliseconds(50));
  ASSERT_TRUE(second) << second.error();
  EXPECT_FALSE(*second) << "held: the wait runs out";
  first.reset();
  const Result<std::optional<FileLock>> again = folder->lock("tessel-lock", std::chrono::milliseconds(0));
  EXPECT_TRUE(again && *again) << "free again once released";
}

TEST(FileLayer, ErrorsNameTheFileThatFailed) {
  testing::TempDir dir;
  write_file(dir / "a-file", "x");
  write_file(dir / "big", std::string(3u << 20, 'x'));
  struct Case {
    const char* what;
    std::string error;
    std::string expected;
  };
  const auto error_of = [](const auto& result) {
    return result ? std::string("no error") : std::string(result.error());
  };
  const Case cases[] = {
      {"opening a missing file", error_of(ReadFile::open(dir / "missing.wav")),
       testing::not_found_error(dir / "missing.wav")},
      {"a folder below a file", error_of(Folder::open(dir / "a-file/sub")),
       testing::os_error(dir / "a-file/sub", ENOTDIR, 3)},
      {"a file too large to read whole", error_of(read_small_file(dir / "big", 2u << 20)),
       path_text(dir / "big") + ": too large (more than 2 MiB)"},
      {"a file too large, shown by its own name", error_of(read_small_file(dir / "big", 1u << 20, "preset.xml")),
       "preset.xml: too large (more than 1 MiB)"},
      {"the real path of a missing file", error_of(real_path(dir / "missing/x")),
       testing::os_error(dir / "missing/x", ENOENT, 3)},
      {"creating folders below a file", error_of(create_folders(dir / "a-file/x/y")),
       testing::os_error(dir / "a-file/x/y", ENOTDIR, 267)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.error, c.expected) << c.what;
}

// A failure's kind follows the system's code; only a read whose device went away blames the card,
// an I/O error writing into the project does not.
TEST(FileLayer, FailuresAreOfTheKindTheSystemCodeSays) {
  struct Case {
    const char* what;
    int posix;
    unsigned long windows;
    ErrorKind written, read;
  };
  const Case cases[] = {
      {"not there", ENOENT, 2, ErrorKind::missing, ErrorKind::missing},
      {"refused", EACCES, 5, ErrorKind::permission, ErrorKind::permission},
      {"full", ENOSPC, 112, ErrorKind::disk_full, ErrorKind::disk_full},
      {"the device went away", EIO, 1167, ErrorKind::other, ErrorKind::card_removed},
  };
  for (const Case& c : cases) {
    const int code = testing::kWindows ? int(c.windows) : c.posix;
    EXPECT_EQ(file_error(fs::path("f"), code).kind(), c.written) << c.what;
    const Error read = read_error(fs::path("f"), code);
    EXPECT_EQ(read.kind(), c.read) << c.what;
    EXPECT_EQ(read.ends_with(kCardRemoved), c.read == ErrorKind::card_removed) << c.what;
  }
}

TEST(FileLayer, RealPathsAreAbsoluteWithoutDotsOrLinks) {
  testing::TempDir dir;
  fs::create_directories(dir / "a/b");
  const Result<fs::path> real = real_path(dir / "a/./b/../b");
  ASSERT_TRUE(real) << real.error();
  EXPECT_EQ(path_text(*real), path_text(dir / "a/b"));
  if (testing::kWindows) return;
  fs::create_directory_symlink(dir / "a", dir / "link");
  const Result<fs::path> through_link = real_path(dir / "link/b");
  ASSERT_TRUE(through_link) << through_link.error();
  EXPECT_EQ(path_text(*through_link), path_text(dir / "a/b"));
}

// A card below `dir/card` (its real path, so absolute links can name it) with a preset's sample and
// a card sample, a file beside the card, and links on the card (not on Windows) that stay on it
// or lead off it.
struct LinkedCard {
  testing::TempDir dir;
  fs::path root;
  LinkedCard() {
    write_file(dir / "card/Presets/Kit/Kick.wav", "kick");
    write_file(dir / "card/Samples/Hat.wav", "hat");
    write_file(dir / "outside/secret.wav", "secret");
    root = real_path(dir / "card").value();
    if (testing::kWindows) return;
    const fs::path kit = root / "Presets/Kit";
    fs::create_directory_symlink("../../../outside", kit / "out");
    fs::create_directory_symlink("../../Samples", kit / "samples");
    fs::create_directory_symlink(root / "Samples", kit / "absolute-in");
    fs::create_directory_symlink(real_path(dir / "outside").value(), kit / "absolute-out");
    fs::create_symlink("../../Samples/Hat.wav", kit / "hat.wav");
    fs::create_symlink(real_path(dir / "outside/secret.wav").value(), kit / "secret.wav");
    fs::create_symlink("nowhere.wav", kit / "dangling.wav");
    fs::create_directory_symlink("../..", root / "Samples/escape");
    fs::create_directory_symlink("loop", root / "loop");
  }
};

TEST(CardRoot, OpensOnlyWhatANameLeadsToOnTheCard) {
  LinkedCard card;
  struct Case {
    const char* name;
    bool links;  // the case needs symbolic links
    CardReach reach;
    const char* place;    // when opened
    const char* content;  // when opened
  };
  const Case cases[] = {
      {"Presets/Kit/Kick.wav", false, CardReach::opened, "Presets/Kit/Kick.wav", "kick"},
      {"//Presets/./Kit//Kick.wav", false, CardReach::opened, "Presets/Kit/Kick.wav", "kick"},
      {"Presets/Kit/../../Samples/Hat.wav", false, CardReach::opened, "Samples/Hat.wav", "hat"},
      {"Presets/../../outside/secret.wav", false, CardReach::outside},
      {"../card/Samples/Hat.wav", false, CardReach::outside},  // back on the card, but by way of outside
      {"Presets/Kit/Missing.wav", false, CardReach::absent},
      {"Presets/None/Kick.wav", false, CardReach::absent},
      {"Presets/Kit/Kick.wav/x", false, CardReach::absent},
      {"", false, CardReach::absent},
      {"Presets/Kit/..", false, CardReach::absent},
      {"Presets/Kit/out/secret.wav", true, CardReach::outside},
      {"Presets/Kit/absolute-out/secret.wav", true, CardReach::outside},
      {"Presets/Kit/secret.wav", true, CardReach::outside},
      {"Samples/escape/outside/secret.wav", true, CardReach::outside},
      {"Samples/escape/card/Samples/Hat.wav", true, CardReach::outside},
      {"Presets/Kit/samples/Hat.wav", true, CardReach::opened, "Samples/Hat.wav", "hat"},
      {"Presets/Kit/absolute-in/Hat.wav", true, CardReach::opened, "Samples/Hat.wav", "hat"},
      {"Presets/Kit/hat.wav", true, CardReach::opened, "Samples/Hat.wav", "hat"},
      // ".." after a link goes up from where the link leads, as the system reads it.
      {"Presets/Kit/samples/../Presets/Kit/Kick.wav", true, CardReach::opened, "Presets/Kit/Kick.wav", "kick"},
      {"Presets/Kit/dangling.wav", true, CardReach::absent},
      {"loop/x.wav", true, CardReach::absent},
  };
  const Result<CardRoot> root = CardRoot::open(card.root);
  ASSERT_TRUE(root) << root.error();
  for (const Case& c : cases) {
    if (c.links && testing::kWindows) continue;
    SCOPED_TRACE(c.name);
    const Result<FileOnCard> found = root->open_file(c.name);
    ASSERT_TRUE(found) << found.error();
    EXPECT_EQ(found->reach, c.reach);
    EXPECT_EQ(found->file.has_value(), c.reach == CardReach::opened);
    if (!found->file) continue;
    EXPECT_EQ(found->place, c.place);
    std::string content(16, '\0');
    const Result<std::size_t> got = found->file->read_at(0, content);
    ASSERT_TRUE(got) << got.error();
    EXPECT_EQ(content.substr(0, *got), c.content);
  }
}

// A folder of the card replaced by a link off it after the card was opened, and after one of its
// files was: the next open refuses the link, and the file open before still reads the card's.
TEST(CardRoot, AFolderSwappedForALinkOffTheCardIsNotFollowed) {
  if (testing::kWindows) GTEST_SKIP() << testing::kNoLinksOnWindows;
  LinkedCard card;
  write_file(card.root / "S/Kick.wav", "card's kick");
  write_file(card.dir / "outside/S/Kick.wav", "outside");
  const Result<CardRoot> root = CardRoot::open(card.root);
  ASSERT_TRUE(root) << root.error();
  const Result<FileOnCard> before = root->open_file("S/Kick.wav");
  ASSERT_TRUE(before && before->file) << (before ? "not opened" : before.error());
  fs::rename(card.root / "S", card.root / "S moved");
  fs::create_directory_symlink(card.dir / "outside/S", card.root / "S");
  const Result<FileOnCard> after = root->open_file("S/Kick.wav");
  ASSERT_TRUE(after) << after.error();
  EXPECT_EQ(after->reach, CardReach::outside);
  std::string content(32, '\0');
  const Result<std::size_t> got = before->file->read_at(0, content);
  ASSERT_TRUE(got) << got.error();
  EXPECT_EQ(content.substr(0, *got), "card's kick");
}

TEST(CardRoot, ReadsNamesAsComponents) {
  struct Case {
    const char* name;
    std::vector<std::string> components;
    std::optional<std::vector<std::string>> place;
  };
  const Case cases[] = {
      {"a/b.wav", {"a", "b.wav"}, std::vector<std::string>{"a", "b.wav"}},
      {"//a/.//b/", {"a", "b"}, std::vector<std::string>{"a", "b"}},
      {"a/../b", {"a", "..", "b"}, std::vector<std::string>{"b"}},
      {"a/../../b", {"a", "..", "..", "b"}, std::nullopt},
      {"", {}, std::vector<std::string>{}},
      {"...", {"..."}, std::vector<std::string>{"..."}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(place_components(c.name), c.components) << c.name;
    EXPECT_EQ(lexical_place(c.components), c.place) << c.name;
  }
}

}  // namespace
}  // namespace tessel
