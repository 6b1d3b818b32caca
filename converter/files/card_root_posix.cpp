// The POSIX side of CardRoot: where Linux has openat2, the kernel opens a name beneath the root
// and refuses every way out; otherwise (and for names that pass a symbolic link) a walk opens one
// component at a time, each relative to the folder opened before it and never following a link
// by itself: a link is read and its target walked in turn, only while it stays below the root.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__) && __has_include(<linux/openat2.h>)
#include <linux/openat2.h>
#include <sys/syscall.h>
#endif

#include <algorithm>
#include <cerrno>
#include <deque>
#include <utility>

#include "files/card_root.h"
#include "files/file_error.h"
#include "files/path_text.h"
#include "files/status_posix.h"

#if defined(SYS_openat2) && defined(RESOLVE_BENEATH)
#define TESSEL_HAVE_OPENAT2 1
#endif

namespace tessel {
namespace {

namespace fs = std::filesystem;

// Folders on the way are opened only to look up the next name in them.
#ifdef O_PATH
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
#else
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
#endif
// O_NONBLOCK keeps a FIFO from holding the open up; regular files read as usual with it.
constexpr int kFileFlags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

// Returns true for the errors that say there is nothing of that name to open.
bool is_absence(int error) { return error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG || error == ELOOP; }

// Returns the target of the symbolic link `name` in the folder `folder`, or nothing when the
// entry is no link.
std::optional<std::string> link_target(int folder, const std::string& name) {
  std::string target(256, '\0');
  for (;;) {
    const ssize_t length = ::readlinkat(folder, name.c_str(), target.data(), target.size());
    if (length < 0) return std::nullopt;
    if (std::size_t(length) < target.size()) {
      target.resize(std::size_t(length));
      return target;
    }
    if (target.size() >= (std::size_t{1} << 16)) return std::nullopt;
    target.resize(target.size() * 2);
  }
}

// Returns the components of `path`, an absolute path free of links, ".." and ".".
std::vector<std::string> components_of(const fs::path& path) { return place_components(path.native()); }

FileOnCard reached(CardReach reach) { return FileOnCard{reach, std::nullopt, {}}; }

FileOnCard opened(int fd, const fs::path& root, const std::vector<std::string>& place) {
  fs::path shown = root;
  for (const std::string& component : place) shown /= component;
  return FileOnCard{CardReach::opened, ReadFile::adopt(std::move(shown), fd), place_text(place)};
}

// One lookup of a name below the root, a component at a time. The folders entered stay open
// until the walk ends, so ".." goes back to the very folder entered, wherever it was moved.
class Walk {
 public:
  Walk(int root, const fs::path& root_path, const std::vector<std::string>& components)
      : root_(root), root_path_(root_path), pending_(components.begin(), components.end()) {}
  Walk(const Walk&) = delete;
  Walk& operator=(const Walk&) = delete;
  ~Walk() { leave_all(); }

  Result<FileOnCard> run() {
    while (!pending_.empty()) {
      std::string component = std::move(pending_.front());
      pending_.pop_front();
      if (component == "..") {
        if (place_.empty()) return reached(CardReach::outside);
        leave();
        continue;
      }
      const bool last = pending_.empty();
      const int fd = ::openat(folder(), component.c_str(), last ? kFileFlags : kFolderFlags);
      if (fd >= 0) {
        place_.push_back(std::move(component));
        if (last) return opened(fd, root_path_, place_);
        entered_.push_back(fd);
        continue;
      }
      const int error = errno;
      const std::optional<std::string> target =
          error == ELOOP || error == ENOTDIR || error == EMLINK ? link_target(folder(), component) : std::nullopt;
      if (!target) {
        if (is_absence(error)) return reached(CardReach::absent);
        return fail(file_error(shown(component), error));
      }
      if (++links_ > kMaxCardLinks) return reached(CardReach::absent);
      if (!follow(*target)) return reached(CardReach::outside);
    }
    return reached(CardReach::absent);  // a link's target ends at a folder on the way ("a/..")
  }

 private:
  int folder() const { return entered_.empty() ? root_ : entered_.back(); }

  fs::path shown(const std::string& component) const {
    fs::path path = root_path_;
    for (const std::string& entered : place_) path /= entered;
    return path / component;
  }

  void leave() {
    ::close(entered_.back());
    entered_.pop_back();
    place_.pop_back();
  }

  void leave_all() {
    while (!entered_.empty()) leave();
  }

  // Puts the link `target` in front of what is left to walk: relative to the folder the link is
  // in, or, when absolute, from the root, which it must name first. Returns false when it leads
  // outside the root.
  bool follow(const std::string& target) {
    std::vector<std::string> parts = place_components(target);
    if (target.starts_with('/')) {
      const std::vector<std::string> root = components_of(root_path_);
      if (parts.size() < root.size() || !std::equal(root.begin(), root.end(), parts.begin())) return false;
      parts.erase(parts.begin(), parts.begin() + std::ptrdiff_t(root.size()));
      leave_all();
    }
    pending_.insert(pending_.begin(), parts.begin(), parts.end());
    return true;
  }

  int root_;
  const fs::path& root_path_;
  std::deque<std::string> pending_;  // the components still to open
  std::vector<int> entered_;         // the folders entered below the root, innermost last
  std::vector<std::string> place_;   // their names
  int links_ = 0;
};

#ifdef TESSEL_HAVE_OPENAT2
// Returns the file `components` name beneath `root`, opened by the kernel in one lookup that
// refuses to leave the root or pass a symbolic link; or -1 with errno telling why: EXDEV for a
// way out, ELOOP for a link on the way (left to the walk), ENOSYS, EPERM or EINVAL where the
// kernel or a sandbox has no openat2, EAGAIN when a rename on the card raced the lookup.
int open_beneath(int root, const std::vector<std::string>& components) {
  const std::string relative = place_text(components);
  open_how how{};
  how.flags = std::uint64_t(kFileFlags);
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  return int(::syscall(SYS_openat2, root, relative.c_str(), &how, sizeof how));
}
#endif

}  // namespace

Result<CardRoot> CardRoot::open(const fs::path& root) {
  const Result<const char*> name = posix::c_path(root);
  if (!name) return fail(name.error());
  const int fd = ::open(*name, kFolderFlags);
  if (fd < 0) return fail(file_error(root, errno));
  return CardRoot(root, fd, root);
}

CardRoot::~CardRoot() {
  if (handle_ >= 0) ::close(int(handle_));
}

Result<FileOnCard> CardRoot::open_file(std::string_view name) const {
  const std::vector<std::string> components = place_components(name);
  if (components.empty() || components.back() == ".." || name.find('\0') != std::string_view::npos)
    return reached(CardReach::absent);  // no name of a file
#ifdef TESSEL_HAVE_OPENAT2
  if (const int fd = open_beneath(int(handle_), components); fd >= 0) {
    // No link on the way: the place is the name's own, with each ".." taking back a component.
    return opened(fd, path_, lexical_place(components).value_or(std::vector<std::string>{}));
  }
  const int error = errno;
  if (error == EXDEV) return reached(CardReach::outside);
  if (error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG) return reached(CardReach::absent);
    // Anything else (a link on the way, no openat2, a refusal) is for the walk to find out.
#endif
  return Walk(int(handle_), path_, components).run();
}

}  // namespace tessel
