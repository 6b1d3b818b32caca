// A FAT file system for the tests, as a Blackbox card is: an image made by mkfs.vfat and mounted
// in user space by fusefat (Linux only). FAT keeps no permission bits, no hard links and times to
// 2 s, ignores letter case in names, and fusefat refuses the no-replace rename flag.
#pragma once

#include <filesystem>
#include <string>

#include "support/files.h"

namespace tessel::testing {

// Returns true when the shell `command` exits with status 0 (its output discarded).
bool shell_succeeds(const std::string& command);
// Returns `path` quoted for the shell.
std::string shell_quoted(const std::filesystem::path& path);

// Returns why FAT cards cannot be mounted here (a tool or /dev/fuse missing), or the empty text.
std::string missing_fat_tools();

// A FAT image (32 MiB unless said otherwise) mounted at root() while it lives (and between
// unmount() and mount()).
class FatCard {
 public:
  explicit FatCard(const std::string& size = "32M");
  ~FatCard();
  FatCard(const FatCard&) = delete;
  FatCard& operator=(const FatCard&) = delete;

  bool mounted() const { return mounted_; }
  const std::filesystem::path& root() const { return mount_point_; }
  const std::filesystem::path& host() const { return host_.path(); }

  void mount();
  void unmount();
  // Kills the fusefat process serving the card, as when the card is pulled out mid-read: every
  // later access to the mount fails with ENOTCONN. Returns false when no such process was found.
  bool pull_out() const;

 private:
  TempDir host_;
  std::filesystem::path image_ = host_ / "card.img";
  std::filesystem::path mount_point_ = host_ / "card";
  bool made_ = false;
  bool mounted_ = false;
};

}  // namespace tessel::testing

// Skips the test where FAT cards cannot be mounted; fails it when `card` could not be mounted
// though the tools are there.
#define SKIP_WITHOUT_FAT(card)                                                                           \
  if (const std::string why = ::tessel::testing::missing_fat_tools(); !why.empty()) GTEST_SKIP() << why; \
  ASSERT_TRUE((card).mounted()) << "the FAT image could not be made or mounted"
