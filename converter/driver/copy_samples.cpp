// copy_samples: planning, checking and making the copies of a preset's samples in its project.
#include "driver/copy_samples.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "common/disk_name.h"
#include "files/card_root.h"
#include "files/file_error.h"
#include "files/file_status.h"
#include "files/folder.h"
#include "files/path_text.h"
#include "files/read_file.h"
#include "files/temporary.h"
#include "samples/sample_place.h"

namespace tessel {

namespace {

namespace fs = std::filesystem;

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

// A sample on the card: the card it is read from and the name that leads to it from the root.
struct CardFile {
  const CardRoot* card = nullptr;
  std::string name;
};

// One destination file and what goes there.
struct PlannedCopy {
  std::vector<std::string> components;  // below the project folder
  std::vector<std::string> names;       // every sample name that leads here
  CardFile source;
  FileStatus source_status;
  SourceStamp stamp;                   // the source as the record keeps it
  bool needed = true;                  // false when the destination already holds the content
  std::optional<FileStatus> replaces;  // the recorded copy the new one replaces, if any
};

// Returns the name that leads from the card root to the sample `name` of the preset whose folder
// is `preset_place` below the root: a name with a leading "/" starts at the root, any other in
// the preset folder.
std::string name_on_card(std::string_view name, std::string_view preset_place) {
  if (name.starts_with('/') || preset_place.empty()) return std::string(name);
  return std::string(preset_place) + "/" + std::string(name);
}

// Returns the note that says why `name` is missing though a file may be there: it leads off the card.
ConversionNote outside_note(std::string_view name) {
  return ConversionNote{std::nullopt, "missing sample " + std::string(name) + ": " + std::string(kLeadsOutside)};
}

// Returns why a copy at `components` below the project folder would take the place of one of the
// converter's own files (the set `set_name`, anything in Ableton Project Info, a temporary file),
// or the empty text. Names are compared as a disk that ignores case compares them.
std::string_view reserved_destination(const std::vector<std::string>& components, std::string_view set_name) {
  if (same_disk_name(components.front(), kProjectInfoName))
    return "is in Ableton Project Info, which holds the project's own files";
  if (components.size() == 1 && same_disk_name(components.front(), set_name)) return "is the project's set file";
  if (std::ranges::any_of(components, is_temporary_name)) return "has the name of a temporary file of tesselconv";
  return {};
}

// What a sample name leads to on the card, as the record keeps it, with the file's status and the
// place of its copy in the project.
struct FoundSample {
  SampleRead read;                      // as the record keeps it
  FileStatus status;                    // the file's status, when read.file
  std::vector<std::string> components;  // its place below the project folder
};

// Returns what the sample `name` of the preset whose folder is `preset_place` below the root of
// `card` leads to now. A name without a regular file there, or without a place in the project
// (a bare "/"), has none.
Result<FoundSample> find_sample(const CardRoot& card, std::string_view preset_place, const std::string& name) {
  const std::string on_card = name_on_card(name, preset_place);
  const Result<FileOnCard> found = card.open_file(on_card);
  if (!found) return fail(with_context("copying " + name + ": ", found.error()));
  FoundSample sample;
  sample.read.outside = found->reach == CardReach::outside;
  if (found->reach != CardReach::opened) return sample;
  const Result<FileStatus> status = found->file->status();
  sample.components = sample_place(name);
  if (!status || status->kind != FileKind::regular || sample.components.empty()) return sample;
  if (!status->pseudo_file_system.empty())
    return fail("copying " + name + ": " +
                file_error(found->file->path(), "on the " + std::string(status->pseudo_file_system) +
                                                    " file system, whose files are not samples"));
  sample.read.file = SourceStamp{found->place, status->size, status->modified_nanoseconds};
  sample.status = *status;
  return sample;
}

// Returns the destination of every sample name that has a regular file on `card`, keyed by its
// path below the project folder; the names without one go to `missing` (those leading off the
// card with a note in `notes`), and what every name leads to goes to `reads`. Relative names start
// at `preset_place`, the preset folder's path below the card root. Names of one file share its
// destination; names of two different files that would land on one destination are an error,
// since one of them would play the other's sound, and so is a destination that is one of the
// converter's own files.
Result<std::map<std::string, PlannedCopy>> plan_copies(const Preset& preset, const CardRoot& card,
                                                       std::string_view preset_place, const fs::path& project_folder,
                                                       std::string_view set_name, std::vector<std::string>& missing,
                                                       ConversionNotes& notes,
                                                       std::map<std::string, SampleRead>& reads) {
  std::map<std::string, PlannedCopy> plan;
  for (const std::string& name : used_sample_names(preset)) {
    Result<FoundSample> found = find_sample(card, preset_place, name);
    if (!found) return fail(std::move(found.error()));
    reads.emplace(name, found->read);
    if (found->read.outside) notes.push_back(outside_note(name));
    if (!found->read.file) {
      missing.push_back(name);
      continue;
    }
    const std::string relative = place_text(found->components);
    if (const std::string_view reserved = reserved_destination(found->components, set_name); !reserved.empty())
      return fail("copying " + name + ": " + file_error(project_folder / path_from_utf8(relative), reserved));
    PlannedCopy& copy = plan[relative];
    if (!copy.names.empty() && copy.source_status.id != found->status.id)
      return fail(
          "copying " + name + ": " +
          file_error(path_from_utf8(relative), "is also the copy of " + copy.names.front() + ", a different file"));
    copy.components = std::move(found->components);
    copy.names.push_back(name);
    copy.source = {&card, name_on_card(name, preset_place)};
    copy.source_status = found->status;
    copy.stamp = *found->read.file;
  }
  return plan;
}

// Returns true when the sample `source` and the file at `path`, both of `size` bytes, hold the
// same bytes.
bool same_content(const CardFile& source, const fs::path& path, std::uint64_t size) {
  const Result<FileOnCard> first = source.card->open_file(source.name);
  if (!first || first->reach != CardReach::opened) return false;
  const Result<ReadFile> second = ReadFile::open(path);
  if (!second) return false;
  std::vector<char> x(1 << 16), y(1 << 16);
  for (std::uint64_t offset = 0; offset < size;) {
    const Result<std::size_t> got_x = first->file->read_at(offset, x), got_y = second->read_at(offset, y);
    if (!got_x || !got_y || *got_x != *got_y || *got_x == 0) return false;
    if (!std::equal(x.begin(), x.begin() + std::ptrdiff_t(*got_x), y.begin())) return false;
    offset += *got_x;
  }
  return true;
}

// Returns the sets other than `set_name` that refer to the file `relative`.
std::set<std::string> other_users(const WrittenFiles& written, const std::string& relative, std::string_view set_name) {
  std::set<std::string> others = written.users(relative);
  others.erase(std::string(set_name));
  return others;
}

// What check_destination found at a destination.
struct Destination {
  bool fits = true;     // the copy may go there (and copy.needed and copy.replaces say how)
  std::string used_by;  // when it does not: the other set that refers to the file there, if any
};

// Returns whether the file of `there` at `relative`, recorded as `recorded`, may serve as the copy:
// it fits when no set but `set_name` refers to it (the copy replaces it unless it is the copy of
// this very source as it is now), or when the sets that do would hear the same sound from the
// copy (the same source, or the same bytes).
Destination check_recorded(PlannedCopy& copy, const std::string& relative, const fs::path& destination,
                           const FileStatus& there, const WrittenFile* recorded, const WrittenFiles& written,
                           std::string_view set_name) {
  const bool same_source = recorded != nullptr && recorded->source && *recorded->source == copy.stamp;
  const std::set<std::string> others = other_users(written, relative, set_name);
  if (others.empty()) {
    copy.needed = !same_source;
    copy.replaces = there;
    return {};
  }
  if (same_source || (there.size == copy.source_status.size && same_content(copy.source, destination, there.size))) {
    copy.needed = false;
    return {};
  }
  return {false, *others.begin()};
}

// Returns where a copy cannot go because of what another set may hear there: nothing when no
// other set refers to the file `relative`, else that set.
Destination taken_by_other_set(const WrittenFiles& written, const std::string& relative, std::string_view set_name) {
  const std::set<std::string> others = other_users(written, relative, set_name);
  return others.empty() ? Destination{} : Destination{false, *others.begin()};
}

// Checks what is already at the copy's destination `relative`: nothing (free, unless another set
// refers to the copy that was there and it was not this very source), the source itself or a
// byte-identical file (nothing to copy then), a file `written` records or expects (see
// check_recorded), or anything else: the user's, an error, unless the destination is `renamed`
// or another set refers to it (its copy, changed by the user since): the copy goes beside it then.
// `protected_files` are the preset's own files, never replaced.
Result<Destination> check_destination(PlannedCopy& copy, const std::string& relative, bool renamed,
                                      const fs::path& project_folder, const WrittenFiles& written,
                                      std::string_view set_name, const std::set<FileId>& protected_files) {
  const fs::path destination = project_folder / path_from_utf8(relative);
  const std::string context = "copying " + copy.names.front() + ": ";
  copy.needed = true;
  copy.replaces.reset();
  const Result<std::optional<FileStatus>> existing = entry_status(destination);
  if (!existing) return fail(with_context(context, existing.error()));
  if (!*existing) {
    const WrittenFile* gone = written.find(relative);
    if (gone != nullptr && gone->source && *gone->source == copy.stamp) return Destination{};
    return taken_by_other_set(written, relative, set_name);
  }
  const FileStatus& there = **existing;
  if (there.kind == FileKind::regular && there.id == copy.source_status.id) {
    copy.needed = false;  // copying a file onto itself would destroy it; it already is in place
    return Destination{};
  }
  if (protected_files.contains(there.id)) {
    if (renamed) return Destination{false, {}};
    return fail(context + file_error(destination, "is a file this preset reads; it is not replaced"));
  }
  if (const std::optional<std::string> recorded = written.recorded_as(relative, there))
    return check_recorded(copy, *recorded, destination, there, written.find(*recorded), written, set_name);
  if (written.vouches(relative, there))  // expected by an interrupted conversion: made again
    return check_recorded(copy, relative, destination, there, nullptr, written, set_name);
  if (there.kind == FileKind::regular && there.size == copy.source_status.size &&
      same_content(copy.source, destination, there.size)) {
    copy.needed = false;
    return Destination{};
  }
  // Another set's copy that changed since it was written stays as it is, as any file of the user's.
  if (Destination other = taken_by_other_set(written, relative, set_name); !other.fits) return other;
  if (renamed) return Destination{false, {}};
  return fail(context + not_written_by_us(destination));
}

// The longest file name, in bytes, the common file systems take (ext4, APFS, NTFS and FAT in
// UTF-16 units, which are never more than its UTF-8 bytes).
constexpr std::size_t kMaxNameBytes = 255;

// Returns `relative` with " {number}" put before the extension of its file name, the name before
// it shortened (never inside a UTF-8 sequence) where the file name would pass kMaxNameBytes.
std::string numbered(const std::string& relative, unsigned number) {
  const std::size_t name = relative.rfind('/') + 1;  // 0 when there is no folder
  std::size_t dot = relative.rfind('.');
  if (dot == std::string::npos || dot <= name) dot = relative.size();
  const std::string tail = ' ' + std::to_string(number) + relative.substr(dot);
  std::size_t stem_end = dot;
  while (stem_end > name && stem_end - name + tail.size() > kMaxNameBytes) {
    --stem_end;
    while (stem_end > name && (static_cast<unsigned char>(relative[stem_end]) & 0xC0) == 0x80) --stem_end;
  }
  return relative.substr(0, stem_end) + tail;
}

// How many names beside a sample's own a copy tries before giving up.
constexpr unsigned kMostNumberedNames = 999;

// Returns where the copy planned at `relative` goes: there, or when another set refers to the file
// there with other content, the first free name beside it ("Kick 2.wav", adding a note to `notes`).
// `taken` are the destinations of this preset's other copies.
Result<std::string> choose_destination(PlannedCopy& copy, const std::string& relative,
                                       const std::function<bool(const std::string&)>& taken,
                                       const fs::path& project_folder, const WrittenFiles& written,
                                       std::string_view set_name, const std::set<FileId>& protected_files,
                                       ConversionNotes& notes) {
  std::string used_by;
  for (unsigned number = 1; number <= kMostNumberedNames; ++number) {
    const bool renamed = number > 1;
    const std::string candidate = renamed ? numbered(relative, number) : relative;
    if (renamed && (taken(candidate) || !reserved_destination(place_components(candidate), set_name).empty())) continue;
    Result<Destination> found =
        check_destination(copy, candidate, renamed, project_folder, written, set_name, protected_files);
    if (!found) return fail(std::move(found.error()));
    if (!found->fits) {
      if (used_by.empty()) used_by = found->used_by;
      continue;
    }
    if (renamed) {
      notes.push_back(ConversionNote{
          std::nullopt, relative + " is used by " + used_by + " with other content; this set's copy is " + candidate});
      copy.components = place_components(candidate);
    }
    return candidate;
  }
  return fail("copying " + copy.names.front() + ": " +
              file_error(project_folder / path_from_utf8(relative),
                         "is used by " + used_by + " with other content, and so is every name beside it"));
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
    std::string relative = place_text(components);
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

// Copies one planned file into its folder, `piece_copied` hearing of it as it goes; returns the
// copy's status.
Result<FileStatus> copy_one(const PlannedCopy& copy, DestinationFolders& folders, const PieceCopied& piece_copied) {
  const Result<const Folder*> folder = folders.open({copy.components.begin(), copy.components.end() - 1});
  if (!folder) return fail(folder.error());
  const Result<FileOnCard> source = copy.source.card->open_file(copy.source.name);
  if (!source) return fail(source.error());
  if (source->reach == CardReach::outside) return fail(std::string(kLeadsOutside));
  if (source->reach == CardReach::absent) return fail("no longer on the card");
  // The file read is the one open now; it must still be the regular file planned, unchanged.
  Result<FileStatus> status = source->file->status();
  if (!status) return fail(status.error());
  if (status->kind != FileKind::regular || !status->pseudo_file_system.empty())
    return fail(file_error(source->file->path(), "is no longer a regular file"));
  if (!same_unchanged_file(*status, copy.source_status))
    return fail(file_error(source->file->path(), "changed while the conversion was reading the card"));
  return (*folder)->copy_in(copy.components.back(), *source->file, *status, copy.replaces, piece_copied);
}

}  // namespace

Result<SampleRead> sample_read(const CardRoot& card, std::string_view preset_place, const std::string& name) {
  Result<FoundSample> found = find_sample(card, preset_place, name);
  if (!found) return fail(std::move(found.error()));
  return found->read;
}

std::string not_written_by_us(const fs::path& path) {
  return file_error(path, "exists and was not written by tesselconv; move it away or choose another output folder");
}

Result<SampleCopies> copy_samples(const Preset& preset, const PresetCard& card, const fs::path& project_folder,
                                  std::string_view set_name, WrittenFiles& written,
                                  const std::function<Result<void>()>& before_copying, const CopyProgress& progress) {
  SampleCopies copies;
  Result<std::map<std::string, PlannedCopy>> plan =
      plan_copies(preset, card.card, card.preset_place, project_folder, set_name, copies.missing_samples, copies.notes,
                  copies.reads);
  if (!plan) return fail(std::move(plan.error()));

  std::set<FileId> protected_files;
  for (const auto& [relative, copy] : *plan) protected_files.insert(copy.source_status.id);
  if (const Result<FileStatus> preset_file = file_status(card.folder / path_from_utf8("preset.xml")))
    protected_files.insert(preset_file->id);
  std::map<std::string, PlannedCopy> placed;  // by where each copy goes
  const auto taken = [&](const std::string& relative) { return plan->contains(relative) || placed.contains(relative); };
  for (auto& [relative, copy] : *plan) {
    Result<std::string> destination =
        choose_destination(copy, relative, taken, project_folder, written, set_name, protected_files, copies.notes);
    if (!destination) return fail(std::move(destination.error()));
    placed.emplace(std::move(*destination), std::move(copy));
  }
  bool copying = false;
  std::uint64_t to_copy = 0, copied = 0;  // bytes
  for (const auto& [relative, copy] : placed) {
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
  for (const auto& [relative, copy] : placed) {
    if (copy.needed) {
      if (stop_requested() != 0) return fail(std::string(kStopped));
      if (Result<void> fresh = check_not_made_here(copy, relative, project_folder, made_by); !fresh)
        return fail(std::move(fresh.error()));
      // A large sample is told of as it is copied, each copy once more when it is complete.
      const auto piece_copied = [&](std::uint64_t in_file) {
        if (in_file < copy.source_status.size) progress(copied + in_file, to_copy);
      };
      const Result<FileStatus> made = copy_one(copy, folders, progress ? PieceCopied(piece_copied) : PieceCopied());
      if (!made && stop_requested() != 0) return fail(std::string(kStopped));
      if (!made) return fail(with_context("copying " + copy.names.front() + ": ", std::move(made.error())));
      written.add(relative, *made, std::nullopt, copy.stamp);
      made_by.emplace(made->id, copy.names.front());
      copied += copy.source_status.size;
      if (progress) progress(copied, to_copy);
    }
    fs::path destination = project_folder;
    for (const std::string& component : copy.components) destination /= path_from_utf8(component);
    for (const std::string& name : copy.names) copies.copied.emplace(name, destination);
    copies.used.insert(relative);
  }
  return copies;
}

}  // namespace tessel
