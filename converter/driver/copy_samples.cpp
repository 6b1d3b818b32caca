// copy_samples: planning, checking and making the copies of a preset's samples in its project.
#include "driver/copy_samples.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "common/ascii.h"
#include "document/xml_chars.h"
#include "files/file_error.h"
#include "files/file_status.h"
#include "files/folder.h"
#include "files/path_text.h"
#include "files/read_file.h"
#include "files/temporary.h"

namespace tessel {

namespace {

namespace fs = std::filesystem;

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
// Characters a Live set cannot hold become U+FFFD, so the copy's name is the name the set
// refers to.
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
    components.push_back(xml_safe_text(component));
  }
  return components;
}

std::string joined(const std::vector<std::string>& components) {
  std::string relative;
  for (const std::string& component : components) relative += (relative.empty() ? "" : "/") + component;
  return relative;
}

// One destination file and what goes there.
struct PlannedCopy {
  std::vector<std::string> components;  // below the project folder
  std::vector<std::string> names;       // every sample name that leads here
  fs::path source;                      // real, on the card
  FileStatus source_status;
  SourceStamp stamp;                   // the source as the record keeps it
  bool needed = true;                  // false when the destination already holds the content
  std::optional<FileStatus> replaces;  // the recorded copy the new one replaces, if any
};

// Returns the real path of `source` when it lies on the card (below `card_root`), or nothing:
// a name that leaves the card through ".." or a symbolic link names no sample of this card, and
// its file is never opened.
std::optional<fs::path> on_card(const fs::path& source, const fs::path& card_root) {
  Result<fs::path> real = real_path(source);
  if (!real) return std::nullopt;
  const auto [root_end, real_at] = std::mismatch(card_root.begin(), card_root.end(), real->begin(), real->end());
  if (root_end != card_root.end()) return std::nullopt;
  return std::move(*real);
}

// Returns the place of `source`, a real path below `card_root`, as the record keeps it.
std::string place_on_card(const fs::path& source, const fs::path& card_root) {
  std::string place;
  for (const fs::path& component : source.lexically_relative(card_root)) {
    if (!place.empty()) place += '/';
    place += path_text(component);
  }
  return place;
}

// Returns why a copy at `components` below the project folder would take the place of one of the
// converter's own files (the set `set_name`, anything in Ableton Project Info, a temporary file),
// or the empty text. Letters are compared without case, as case-insensitive file systems do.
std::string_view reserved_destination(const std::vector<std::string>& components, std::string_view set_name) {
  if (equals_ignoring_ascii_case(components.front(), kProjectInfoName))
    return "is in Ableton Project Info, which holds the project's own files";
  if (components.size() == 1 && equals_ignoring_ascii_case(components.front(), set_name))
    return "is the project's set file";
  if (std::ranges::any_of(components, is_temporary_name)) return "has the name of a temporary file of tesselconv";
  return {};
}

// Returns the destination of every sample name that has a regular file on the card, keyed by
// its path below the project folder; the names without one go to `missing`. Names of one file
// share its destination; names of two different files that would land on one destination are an
// error, since one of them would play the other's sound, and so is a destination that is one of
// the converter's own files.
Result<std::map<std::string, PlannedCopy>> plan_copies(const Preset& preset, const fs::path& preset_folder,
                                                       const fs::path& project_folder, std::string_view set_name,
                                                       std::vector<std::string>& missing) {
  const fs::path card_root = card_root_of(preset_folder);
  std::map<std::string, PlannedCopy> plan;
  for (const std::string& name : used_sample_names(preset)) {
    const fs::path named = name.starts_with('/') ? card_root / path_from_utf8(without_leading_slashes(name))
                                                 : preset_folder / path_from_utf8(name);
    const std::optional<fs::path> source = on_card(named, card_root);
    if (!source) {
      missing.push_back(name);
      continue;
    }
    const Result<FileStatus> status = file_status(*source);
    std::vector<std::string> components = destination_components(name);
    if (!status || status->kind != FileKind::regular || components.empty()) {
      missing.push_back(name);
      continue;
    }
    if (!status->pseudo_file_system.empty())
      return fail("copying " + name + ": " +
                  file_error(named, "on the " + std::string(status->pseudo_file_system) +
                                        " file system, whose files are not samples"));
    const std::string relative = joined(components);
    if (const std::string_view reserved = reserved_destination(components, set_name); !reserved.empty())
      return fail("copying " + name + ": " + file_error(project_folder / path_from_utf8(relative), reserved));
    PlannedCopy& copy = plan[relative];
    if (!copy.names.empty() && copy.source_status.id != status->id)
      return fail(
          "copying " + name + ": " +
          file_error(path_from_utf8(relative), "is also the copy of " + copy.names.front() + ", a different file"));
    copy.components = std::move(components);
    copy.names.push_back(name);
    copy.source = *source;
    copy.source_status = *status;
    copy.stamp = {place_on_card(*source, card_root), status->size, status->modified_nanoseconds};
  }
  return plan;
}

// Returns true when the files at `a` and `b`, both of `size` bytes, hold the same bytes.
bool same_content(const fs::path& a, const fs::path& b, std::uint64_t size) {
  const Result<ReadFile> first = ReadFile::open(a), second = ReadFile::open(b);
  if (!first || !second) return false;
  std::vector<char> x(1 << 16), y(1 << 16);
  for (std::uint64_t offset = 0; offset < size;) {
    const Result<std::size_t> got_x = first->read_at(offset, x), got_y = second->read_at(offset, y);
    if (!got_x || !got_y || *got_x != *got_y || *got_x == 0) return false;
    if (!std::equal(x.begin(), x.begin() + std::ptrdiff_t(*got_x), y.begin())) return false;
    offset += *got_x;
  }
  return true;
}

// Checks what is already at the copy's destination: nothing, the source itself or a
// byte-identical file (nothing to copy then), a file `written` records (replaced, unless it is
// the copy of this very source as it is now), or anything else (the user's: an error).
// `protected_files` are the preset's own files, never replaced.
Result<void> check_destination(PlannedCopy& copy, const std::string& relative, const fs::path& project_folder,
                               const WrittenFiles& written, const std::set<FileId>& protected_files) {
  const fs::path destination = project_folder / path_from_utf8(relative);
  const std::string context = "copying " + copy.names.front() + ": ";
  const Result<std::optional<FileStatus>> existing = entry_status(destination);
  if (!existing) return fail(context + existing.error());
  if (!*existing) return {};
  const FileStatus& there = **existing;
  if (there.kind == FileKind::regular && there.id == copy.source_status.id) {
    copy.needed = false;  // copying a file onto itself would destroy it; it already is in place
    return {};
  }
  if (protected_files.contains(there.id))
    return fail(context + file_error(destination, "is a file this preset reads; it is not replaced"));
  if (written.wrote(relative, there)) {
    const WrittenFile& recorded = *written.find(relative);
    copy.needed = !(recorded.source && *recorded.source == copy.stamp);
    copy.replaces = there;
    return {};
  }
  if (written.vouches(relative, there)) {  // expected by an interrupted conversion: made again
    copy.replaces = there;
    return {};
  }
  if (there.kind == FileKind::regular && there.size == copy.source_status.size &&
      same_content(copy.source, destination, there.size)) {
    copy.needed = false;
    return {};
  }
  return fail(context + not_written_by_us(destination));
}

// Fails when the copy's destination is a file this conversion already made under another name:
// on a file system that compares names without case or Unicode form (Windows, macOS, FAT),
// Kick.wav and kick.wav are one file, and copying the second would silently replace the first.
Result<void> check_not_made_here(const PlannedCopy& copy, const std::string& relative, const fs::path& project_folder,
                                 const std::map<FileId, std::string>& made_by) {
  const fs::path destination = project_folder / path_from_utf8(relative);
  const Result<std::optional<FileStatus>> existing = entry_status(destination);
  if (!existing || !*existing) return {};
  const auto made = made_by.find((*existing)->id);
  if (made == made_by.end()) return {};
  return fail("copying " + copy.names.front() + ": " +
              file_error(destination, "is the same file as the copy of " + made->second +
                                          " on this file system, and the two samples differ"));
}

// The destination folders of one conversion. Symbolic links on the way are refused, so nothing
// lands outside the project folder, and temporaries that interrupted conversions left in a folder
// are cleared the first time it is opened. The copies come in path order, so the folder last
// opened is kept for the next copy; only it stays open, however many folders a preset uses.
class DestinationFolders {
 public:
  explicit DestinationFolders(const fs::path& project) : project_(project) {}

  // Returns the folder `components` below the project folder, creating missing ones (0777 before
  // the umask). Valid until the next call.
  Result<const Folder*> open(std::span<const std::string> components) {
    std::string relative = joined({components.begin(), components.end()});
    if (last_ && last_relative_ == relative) return &*last_;
    last_.reset();
    Result<Folder> folder = Folder::open(project_);
    for (const std::string& component : components) {
      if (!folder) break;
      folder = folder->child(component, true);
    }
    if (!folder) return fail(std::move(folder.error()));
    if (cleaned_.insert(relative).second) folder->remove_temporaries();
    last_relative_ = std::move(relative);
    return &last_.emplace(std::move(*folder));
  }

 private:
  fs::path project_;
  std::optional<Folder> last_;
  std::string last_relative_;
  std::set<std::string> cleaned_;
};

// Copies one planned file into its folder; returns the copy's status.
Result<FileStatus> copy_one(const PlannedCopy& copy, DestinationFolders& folders) {
  const Result<const Folder*> folder = folders.open({copy.components.begin(), copy.components.end() - 1});
  if (!folder) return fail(folder.error());
  const Result<ReadFile> source = ReadFile::open(copy.source);
  if (!source) return fail(source.error());
  // The file read is the one open now; it must still be a regular file of a real file system.
  Result<FileStatus> status = source->status();
  if (!status) return fail(status.error());
  if (status->kind != FileKind::regular || !status->pseudo_file_system.empty())
    return fail(file_error(copy.source, "is no longer a regular file"));
  return (*folder)->copy_in(copy.components.back(), *source, *status, copy.replaces);
}

}  // namespace

std::string not_written_by_us(const fs::path& path) {
  return file_error(path, "exists and was not written by tesselconv; move it away or choose another output folder");
}

Result<SampleCopies> copy_samples(const Preset& preset, const fs::path& preset_folder, const fs::path& project_folder,
                                  std::string_view set_name, WrittenFiles& written,
                                  const std::function<Result<void>()>& before_copying, const CopyProgress& progress) {
  SampleCopies copies;
  Result<std::map<std::string, PlannedCopy>> plan =
      plan_copies(preset, preset_folder, project_folder, set_name, copies.missing_samples);
  if (!plan) return fail(std::move(plan.error()));

  std::set<FileId> protected_files;
  for (const auto& [relative, copy] : *plan) protected_files.insert(copy.source_status.id);
  if (const Result<FileStatus> preset_file = file_status(preset_folder / path_from_utf8("preset.xml")))
    protected_files.insert(preset_file->id);
  for (auto& [relative, copy] : *plan)
    if (Result<void> checked = check_destination(copy, relative, project_folder, written, protected_files); !checked)
      return fail(std::move(checked.error()));
  bool copying = false;
  std::uint64_t to_copy = 0, copied = 0;  // bytes
  for (const auto& [relative, copy] : *plan) {
    if (!copy.needed) continue;
    written.expect(relative, copy.source_status.size, std::nullopt, copy.stamp, !copy.replaces);
    copying = true;
    to_copy += copy.source_status.size;
  }
  if (copying && before_copying)
    if (Result<void> ready = before_copying(); !ready) return fail(std::move(ready.error()));

  if (copying && progress) progress(0, to_copy);
  DestinationFolders folders(project_folder);
  std::map<FileId, std::string> made_by;  // the copies made so far, and the name of each
  for (const auto& [relative, copy] : *plan) {
    if (copy.needed) {
      if (stop_requested() != 0) return fail(std::string(kStopped));
      if (Result<void> fresh = check_not_made_here(copy, relative, project_folder, made_by); !fresh)
        return fail(std::move(fresh.error()));
      const Result<FileStatus> made = copy_one(copy, folders);
      if (!made) return fail("copying " + copy.names.front() + ": " + made.error());
      written.add(relative, *made, std::nullopt, copy.stamp);
      made_by.emplace(made->id, copy.names.front());
      copied += copy.source_status.size;
      if (progress) progress(copied, to_copy);
    }
    fs::path destination = project_folder;
    for (const std::string& component : copy.components) destination /= path_from_utf8(component);
    for (const std::string& name : copy.names) copies.copied.emplace(name, destination);
  }
  return copies;
}

}  // namespace tessel
