// A FAT image mounted by fusefat, for the tests.
#include "support/fat_card.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace tessel::testing {

namespace fs = std::filesystem;

// Runs the FAT card through shell commands: the constructor makes and formats the image, mount()
// has fusefat serve it, and pull_out() finds that process through /proc. made_ gates mount(), and
// mounted_ lets unmount() act only after a mount that succeeded.
bool shell_succeeds(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

std::string shell_quoted(const fs::path& path) { return "'" + path.string() + "'"; }

std::string missing_fat_tools() {
  if (::access("/dev/fuse", R_OK | W_OK) != 0) return "/dev/fuse is missing or not usable here";
  for (const char* tool : {"mkfs.vfat", "fusefat", "fusermount"})
    if (!shell_succeeds(std::string("command -v ") + tool)) return std::string(tool) + " is not installed";
  return {};
}

FatCard::FatCard(const std::string& size) {
  fs::create_directories(mount_point_);
  made_ = shell_succeeds("truncate -s " + size + " " + shell_quoted(image_) + " && mkfs.vfat " + shell_quoted(image_));
  if (made_) mount();
}

FatCard::~FatCard() { unmount(); }

// fusefat runs single-threaded (-s): its threaded mode can hang on concurrent requests.
void FatCard::mount() {
  mounted_ = made_ && shell_succeeds("fusefat -s -o rw+ " + shell_quoted(image_) + " " + shell_quoted(mount_point_));
}

void FatCard::unmount() {
  // The -z detaches the mount lazily, so open files do not hold it back. pull_out() leaves
  // mounted_ true, so a card whose process was killed is still detached here.
  if (mounted_) shell_succeeds("fusermount -u -z " + shell_quoted(mount_point_));
  mounted_ = false;
}

bool FatCard::pull_out() const {
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
    // Entries of /proc that are no process have no cmdline and read as empty text, so the next
    // test passes over them.
    const std::string command = read_file(entry.path() / "cmdline");
    if (!command.starts_with("fusefat") || command.find(image_.string()) == std::string::npos) continue;
    return ::kill(std::stoi(entry.path().filename().string()), SIGKILL) == 0;
  }
  return false;
}

}  // namespace tessel::testing
