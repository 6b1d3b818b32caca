#include "driver/copy_samples.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__APPLE__)
#include <copyfile.h>
#endif

#include <cerrno>
#include <set>
#include <span>
#include <utility>

#include "common/text.h"

namespace tessel {

namespace {

namespace fs = std::filesystem;

// Owns one file descriptor.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // Closes the descriptor; returns 0 or the error number of close.
  int close() { return ::close(std::exchange(fd_, -1)) == 0 ? 0 : errno; }

 private:
  int fd_;
};

// A file's identity: two paths name the same file exactly when these agree.
using FileId = std::pair<dev_t, ino_t>;
FileId id_of(const struct stat& status) { return {status.st_dev, status.st_ino}; }

// The folder sample names with a leading "/" are relative to: the preset folder's grandparent.
fs::path card_root_of(const fs::path& preset_folder) {
  const fs::path parent = preset_folder.parent_path();
  if (!preset_folder.has_relative_path() || !parent.has_relative_path()) return preset_folder;
  return parent.parent_path();
}

// Returns every sample name the pads use (a multisample pad's zones instead of its own
// sample), without duplicates, in ascending byte order.
std::set<std::string> used_sample_names(const Preset& preset) {
  std::set<std::string> names;
  for (const auto& [index, pad] : preset.pads) {
    if (pad.assets.empty()) names.insert(pad.sample);
    for (const Asset& asset : pad.assets) names.insert(asset.sample);
  }
  return names;
}

std::string_view without_leading_slashes(std::string_view name) {
  return name.substr(std::min(name.find_first_not_of('/'), name.size()));
}

// Returns the components of the name's place in the project folder: empty and "." components
// dropped, ".." taking back the component before it, so the place never leaves the folder.
std::vector<std::string> destination_components(std::string_view name) {
  std::vector<std::string> components;
  std::string_view rest = without_leading_slashes(name);
  while (!rest.empty()) {
    const std::size_t slash = std::min(rest.find('/'), rest.size());
    const std::string_view component = rest.substr(0, slash);
    rest.remove_prefix(std::min(slash + 1, rest.size()));
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      if (!components.empty()) components.pop_back();
      continue;
    }
    components.emplace_back(component);
  }
  return components;
}

// Copies everything from `from` to `to` with the platform's fast copy where it applies, else by
// reading and writing; returns 0 or an error number.
int copy_file_content(int from, int to) {
#if defined(__linux__)
  for (bool copied_any = false;;) {
    const ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, std::size_t{1} << 30, 0);
    if (n > 0) {
      copied_any = true;
      continue;
    }
    if (n == 0) return 0;
    if (errno == EINTR) continue;
    const bool unsupported = errno == EXDEV || errno == ENOSYS || errno == EINVAL ||
                             errno == EOPNOTSUPP || errno == EPERM;
    if (copied_any || !unsupported) return errno;
    break;
  }
#elif defined(__APPLE__)
  if (::fcopyfile(from, to, nullptr, COPYFILE_DATA) == 0) return 0;
  if (errno != ENOTSUP) return errno;
#endif
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    for (ssize_t written = 0; written < n;) {
      const ssize_t w = ::write(to, buffer + written, static_cast<std::size_t>(n - written));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) return errno;
      written += w;
    }
  }
}

// Returns the folder `components` below `project`, creating missing ones (0777 before the
// umask). Symbolic links on the way are refused, so nothing lands outside the project folder.
Result<Descriptor> open_folders(const fs::path& project, std::span<const std::string> components) {
  Descriptor folder(::open(project.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder) return fail(system_error_text(errno));
  for (const std::string& component : components) {
    if (::mkdirat(folder.get(), component.c_str(), 0777) != 0 && errno != EEXIST)
      return fail(system_error_text(errno));
    Descriptor next(
        ::openat(folder.get(), component.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!next) return fail(system_error_text(errno));
    folder = std::move(next);
  }
  return folder;
}

// Puts a copy of `source` with permission bits `mode` at `leaf` in `folder`: written to a
// temporary file first, then renamed over the old entry, so a read-only or linked old copy is
// replaced rather than written through. Returns 0 or an error number.
int replace_with_copy(int folder, const std::string& leaf, int source, mode_t mode) {
  std::string temporary;
  Descriptor target;
  for (int attempt = 0; !target && attempt < 100; ++attempt) {
    temporary = ".tessel-copy-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    target = Descriptor(::openat(folder, temporary.c_str(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!target && errno != EEXIST) return errno;
  }
  if (!target) return EEXIST;
  int error = copy_file_content(source, target.get());
  if (error == 0 && ::fchmod(target.get(), mode) != 0) error = errno;
  if (const int closed = target.close(); error == 0) error = closed;
  if (error == 0 && ::renameat(folder, temporary.c_str(), folder, leaf.c_str()) != 0) error = errno;
  if (error != 0) ::unlinkat(folder, temporary.c_str(), 0);
  return error;
}

// Where one sample name is read from, and what that file is.
struct Source {
  std::string name;
  fs::path path;
  struct stat status {};
};

// Returns the source of `name` when it is an existing regular file (symbolic links followed).
std::optional<Source> find_source(const std::string& name, const fs::path& preset_folder,
                                  const fs::path& card_root) {
  if (name.find('\0') != std::string::npos) return std::nullopt;
  Source source{name, name.starts_with('/') ? card_root / without_leading_slashes(name)
                                            : preset_folder / name};
  if (::stat(source.path.c_str(), &source.status) != 0 || !S_ISREG(source.status.st_mode))
    return std::nullopt;
  return source;
}

// Copies one source into the project folder; returns the copy's path. `protected_files` are
// the preset's own files, which a copy must never replace.
Result<fs::path> copy_one(const Source& source, const fs::path& project_folder,
                          const std::set<FileId>& protected_files) {
  const auto failure = [&](int error) {
    return fail("copying " + source.name + ": " + system_error_text(error));
  };
  std::vector<std::string> components = destination_components(source.name);
  if (components.empty()) return failure(EISDIR);
  fs::path destination = project_folder;
  for (const std::string& component : components) destination /= component;

  // Copying a file onto itself would destroy it; it already is where it belongs.
  struct stat existing {};
  if (::stat(destination.c_str(), &existing) == 0 && id_of(existing) == id_of(source.status))
    return destination;

  const std::string leaf = std::move(components.back());
  components.pop_back();
  Result<Descriptor> folder = open_folders(project_folder, components);
  if (!folder) return fail(std::move(folder.error()));
  if (::fstatat(folder->get(), leaf.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 &&
      protected_files.contains(id_of(existing)))
    return failure(EEXIST);

  const Descriptor input(::open(source.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!input) return failure(errno);
  if (const int error = replace_with_copy(folder->get(), leaf, input.get(), source.status.st_mode & 0777))
    return failure(error);
  return destination;
}

}  // namespace

Result<SampleCopies> copy_samples(const Preset& preset, const fs::path& preset_folder,
                                  const fs::path& project_folder) {
  const fs::path card_root = card_root_of(preset_folder);
  SampleCopies copies;
  std::vector<Source> sources;
  std::set<FileId> protected_files;
  for (const std::string& name : used_sample_names(preset)) {
    if (std::optional<Source> source = find_source(name, preset_folder, card_root)) {
      protected_files.insert(id_of(source->status));
      sources.push_back(std::move(*source));
    } else {
      copies.missing_samples.push_back(name);
    }
  }
  struct stat preset_file {};
  if (::stat((preset_folder / "preset.xml").c_str(), &preset_file) == 0)
    protected_files.insert(id_of(preset_file));

  for (const Source& source : sources) {
    Result<fs::path> copy = copy_one(source, project_folder, protected_files);
    if (!copy) return fail(std::move(copy.error()));
    copies.copied.emplace(source.name, std::move(*copy));
  }
  return copies;
}

}  // namespace tessel
