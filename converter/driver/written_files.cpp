// The record is text: a first line naming it and its version, then one line per file,
// "<size> <modified ns> <checksum> <source> <path length> <path>", where the checksum is eight
// hex digits or "-", and the source is "-" or "<size> <modified ns> <place length> <place>".
// The lengths let paths hold any byte, line feeds included. After the files come the origins,
// "origin <set length> <set> <converted ns> <folder length> <folder> <volume length> <volume>",
// then the files expected, "expected " and a file line, then which sets refer to which file,
// "uses <set length> <set> <path length> <path>", and last the places of the origins on their
// volumes, "place <set length> <set> <place length> <place>"; then what each set was built from,
// "built <converter> <options> <project> <preset.xml> <count> <sample>... <set>", each sample a
// name and "-" (no file), "outside" or the source, sources written as in a file line; and last
// the summaries of the sets' conversions, "summary <pads> <scenes> <dropped> <tempo>", the counted
// missing samples, silent tracks, notes ("<pad or -> <text>") and pads ("<pad> <missing> <rack>
// <name> <plays>"), and the set. Texts are written as "<length> <text>"; the set comes last on
// both lines. A reader that knows none of these stops there, keeping the lines before. Version 1
// records (inode, size and whole seconds) are still read, so projects written before keep being
// recognised.
#include "driver/written_files.h"

#include <charconv>
#include <cstdio>
#include <vector>

#include <libdeflate.h>

#include "common/disk_name.h"
#include "files/read_file.h"

namespace tessel {
namespace {

constexpr std::string_view kHeader = "tessel written files 2\n";
constexpr std::string_view kHeaderVersion1 = "tessel written files 1\n";
// A record names each copied sample once; this bounds what a damaged or hostile one costs.
constexpr std::size_t kMaxRecordBytes = 16u << 20;
constexpr std::int64_t kSecond = 1'000'000'000;

// Reads the text of one field of a record line from the front of `text`.
class Fields {
 public:
  explicit Fields(std::string_view text) : rest_(text) {}

  // Reads a number in `base` followed by `end`; returns false when there is none.
  template <typename Number>
  bool number(Number& value, char end = ' ', int base = 10) {
    const auto [stop, error] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), value, base);
    if (error != std::errc() || stop == rest_.data() + rest_.size() || *stop != end) return false;
    rest_.remove_prefix(std::size_t(stop - rest_.data()) + 1);
    return true;
  }

  // Reads "-" followed by a space; returns false (reading nothing) when it is not there.
  bool dash() {
    if (!rest_.starts_with("- ")) return false;
    rest_.remove_prefix(2);
    return true;
  }

  // Reads a length, a space, that many bytes and `end`; returns false when they are not there.
  bool text(std::string& value, char end) {
    std::size_t length = 0;
    if (!number(length) || length >= rest_.size() || rest_[length] != end) return false;
    value.assign(rest_.substr(0, length));
    rest_.remove_prefix(length + 1);
    return true;
  }

  // Reads `word` followed by a space; returns false (reading nothing) when it is not there.
  bool word(std::string_view word) {
    if (rest_.size() <= word.size() || !rest_.starts_with(word) || rest_[word.size()] != ' ') return false;
    rest_.remove_prefix(word.size() + 1);
    return true;
  }

  bool empty() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

// Reads a source, "<size> <modified ns> <place length> <place> "; returns false at damage.
bool read_stamp(Fields& line, SourceStamp& stamp) {
  return line.number(stamp.size) && line.number(stamp.modified_nanoseconds) && line.text(stamp.place, ' ');
}

// Reads a count of items followed by the items, each read by `item`; returns false at damage.
template <typename Item>
bool read_list(Fields& line, std::vector<Item>& items, bool (*item)(Fields&, Item&)) {
  std::size_t count = 0;
  if (!line.number(count)) return false;
  for (std::size_t i = 0; i < count; ++i)
    if (!item(line, items.emplace_back())) return false;
  return true;
}

bool read_text(Fields& line, std::string& text) { return line.text(text, ' '); }

// Reads a flag written as 0 or 1.
bool read_flag(Fields& line, bool& flag) {
  unsigned value = 0;
  if (!line.number(value) || value > 1) return false;
  flag = value == 1;
  return true;
}

bool read_note(Fields& line, ConversionNote& note) {
  if (!line.dash()) {
    PadIndex pad = 0;
    if (!line.number(pad)) return false;
    note.pad = pad;
  }
  return line.text(note.text, ' ');
}

bool read_pad(Fields& line, PadReport& pad) {
  return line.number(pad.pad) && read_flag(line, pad.missing) && read_flag(line, pad.in_rack) &&
         line.text(pad.name, ' ') && line.text(pad.plays, ' ');
}

// Reads the rest of a built line into `set_name` and `sources`; returns false at damage.
bool read_built(Fields& line, std::string& set_name, SetSources& sources) {
  if (!line.text(sources.converter, ' ') || !line.text(sources.options, ' ') || !line.text(sources.project, ' ') ||
      !read_stamp(line, sources.preset))
    return false;
  std::size_t count = 0;
  if (!line.number(count)) return false;
  for (std::size_t i = 0; i < count; ++i) {
    std::string name;
    SampleRead read;
    if (!line.text(name, ' ')) return false;
    if (line.word("outside")) {
      read.outside = true;
    } else if (!line.dash() && !read_stamp(line, read.file.emplace())) {
      return false;
    }
    sources.samples.insert_or_assign(std::move(name), std::move(read));
  }
  return line.text(set_name, '\n');
}

// Reads the rest of a summary line into `set_name` and `summary`; returns false at damage.
bool read_summary(Fields& line, std::string& set_name, ConversionSummary& summary) {
  return line.number(summary.pad_count) && line.number(summary.scenes) && line.number(summary.dropped_notes) &&
         line.text(summary.tempo, ' ') && read_list(line, summary.missing_samples, read_text) &&
         read_list(line, summary.silent_tracks, read_text) && read_list(line, summary.notes, read_note) &&
         read_list(line, summary.kit, read_pad) && line.text(set_name, '\n');
}

// Reads one version 2 line into `relative` and `file`; returns false at damage.
bool read_line(Fields& line, std::string& relative, WrittenFile& file) {
  if (!line.number(file.size) || !line.number(file.modified_nanoseconds)) return false;
  if (!line.dash()) {
    std::uint32_t checksum = 0;
    if (!line.number(checksum, ' ', 16)) return false;
    file.checksum = checksum;
  }
  if (!line.dash() && !read_stamp(line, file.source.emplace())) return false;
  return line.text(relative, '\n');
}

// Reads the rest of an origin line into `set_name` and `origin`; returns false at damage.
bool read_origin(Fields& line, std::string& set_name, SetOrigin& origin) {
  return line.text(set_name, ' ') && line.number(origin.converted_nanoseconds) &&
         line.text(origin.preset_folder, ' ') && line.text(origin.volume, '\n');
}

// Reads the rest of a place line and gives its place to the origin it belongs to; returns false
// at damage.
bool read_place(Fields& line, std::map<std::string, SetOrigin>& origins) {
  std::string set_name, place;
  if (!line.text(set_name, ' ') || !line.text(place, '\n')) return false;
  if (const auto origin = origins.find(set_name); origin != origins.end()) origin->second.place = std::move(place);
  return true;
}

// Returns `text` as a record field: its length in bytes, a space and the text (see Fields::text).
std::string length_and_text(std::string_view text) { return std::to_string(text.size()) + ' ' + std::string(text); }

// Returns `stamp` as a record field: "<size> <modified ns> <place length> <place> ".
std::string stamp_text(const SourceStamp& stamp) {
  return std::to_string(stamp.size) + ' ' + std::to_string(stamp.modified_nanoseconds) + ' ' +
         length_and_text(stamp.place) + ' ';
}

// Returns the record line of `file` at `relative`.
std::string file_line(const std::string& relative, const WrittenFile& file) {
  std::string text = std::to_string(file.size) + ' ' + std::to_string(file.modified_nanoseconds) + ' ';
  if (file.checksum) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", unsigned(*file.checksum));
    text += std::string(hex) + ' ';
  } else {
    text += "- ";
  }
  text += file.source ? stamp_text(*file.source) : "- ";
  return text + length_and_text(relative) + '\n';
}

// Returns the record line of the origin of the set `set_name`.
std::string origin_line(const std::string& set_name, const SetOrigin& origin) {
  return "origin " + length_and_text(set_name) + ' ' + std::to_string(origin.converted_nanoseconds) + ' ' +
         length_and_text(origin.preset_folder) + ' ' + length_and_text(origin.volume) + '\n';
}

// Returns the record line of the place of the set `set_name`'s origin on its volume.
std::string place_line(const std::string& set_name, const std::string& place) {
  return "place " + length_and_text(set_name) + ' ' + length_and_text(place) + '\n';
}

// Returns the count of `items` and each as `item` gives it, every field followed by a space.
template <typename Item, typename Text>
std::string list_text(const std::vector<Item>& items, Text item) {
  std::string text = std::to_string(items.size()) + ' ';
  for (const Item& each : items) text += item(each);
  return text;
}

// Returns the record line of what the set `set_name` was built from.
std::string built_line(const std::string& set_name, const SetSources& sources) {
  std::string text = "built " + length_and_text(sources.converter) + ' ' + length_and_text(sources.options) + ' ' +
                     length_and_text(sources.project) + ' ' + stamp_text(sources.preset) +
                     std::to_string(sources.samples.size()) + ' ';
  for (const auto& [name, read] : sources.samples)
    text += length_and_text(name) + ' ' + (read.file ? stamp_text(*read.file) : read.outside ? "outside " : "- ");
  return text + length_and_text(set_name) + '\n';
}

// Returns the record line of the summary of the set `set_name`'s conversion.
std::string summary_line(const std::string& set_name, const ConversionSummary& summary) {
  const auto text = [](const std::string& each) { return length_and_text(each) + ' '; };
  const auto note = [](const ConversionNote& each) {
    return (each.pad ? std::to_string(*each.pad) : std::string("-")) + ' ' + length_and_text(each.text) + ' ';
  };
  const auto pad = [](const PadReport& each) {
    return std::to_string(each.pad) + (each.missing ? " 1 " : " 0 ") + (each.in_rack ? "1 " : "0 ") +
           length_and_text(each.name) + ' ' + length_and_text(each.plays) + ' ';
  };
  return "summary " + std::to_string(summary.pad_count) + ' ' + std::to_string(summary.scenes) + ' ' +
         std::to_string(summary.dropped_notes) + ' ' + length_and_text(summary.tempo) + ' ' +
         list_text(summary.missing_samples, text) + list_text(summary.silent_tracks, text) +
         list_text(summary.notes, note) + list_text(summary.kit, pad) + length_and_text(set_name) + '\n';
}

// Reads one version 1 line ("<inode> <size> <seconds> <path length> <path>"); false at damage.
bool read_line_version1(Fields& line, std::string& relative, WrittenFile& file) {
  std::uint64_t inode = 0;
  if (!line.number(inode) || !line.number(file.size) || !line.number(file.modified_nanoseconds)) return false;
  file.modified_nanoseconds *= kSecond;
  return line.text(relative, '\n');
}

// Returns true when the modification time `now` is the time `file` recorded as this file
// system keeps it: the same nanosecond; within the second, for a time recorded in whole seconds
// (as older records kept them, and as they stay when saved again); or, where the file system
// keeps whole seconds only (FAT keeps two), within that.
bool same_time(const WrittenFile& file, std::int64_t now) {
  const std::int64_t recorded = file.modified_nanoseconds;
  if (now == recorded) return true;
  if (recorded % kSecond == 0 && now / kSecond == recorded / kSecond) return true;
  const std::int64_t apart = now > recorded ? now - recorded : recorded - now;
  return now % kSecond == 0 && apart < 2 * kSecond;
}

}  // namespace

std::uint32_t content_checksum(std::string_view bytes) { return libdeflate_crc32(0, bytes.data(), bytes.size()); }

WrittenFiles WrittenFiles::load(const Folder& info) {
  WrittenFiles record;
  const Result<std::optional<FileStatus>> status = info.entry_status(kWrittenFilesName);
  if (status && *status) record.loaded_ = **status;
  const Result<std::string> content = read_small_file(info.path() / kWrittenFilesName, kMaxRecordBytes);
  if (!content) return record;
  const bool version1 = content->starts_with(kHeaderVersion1);
  if (!version1 && !content->starts_with(kHeader)) return record;
  Fields lines(std::string_view(*content).substr(kHeader.size()));
  while (!lines.empty()) {
    std::string relative;
    WrittenFile file;
    if (!version1 && lines.word("origin")) {
      SetOrigin origin;
      if (!read_origin(lines, relative, origin)) break;
      record.origins_.insert_or_assign(std::move(relative), std::move(origin));
      continue;
    }
    if (!version1 && lines.word("uses")) {
      std::string set_name;
      if (!lines.text(set_name, ' ') || !lines.text(relative, '\n')) break;
      record.users_[std::move(relative)].insert(std::move(set_name));
      continue;
    }
    if (!version1 && lines.word("place")) {
      if (!read_place(lines, record.origins_)) break;
      continue;
    }
    if (!version1 && lines.word("built")) {
      SetSources sources;
      if (!read_built(lines, relative, sources)) break;
      record.builds_.insert_or_assign(std::move(relative), SetBuild{std::move(sources), std::nullopt});
      continue;
    }
    if (!version1 && lines.word("summary")) {
      ConversionSummary summary;
      if (!read_summary(lines, relative, summary)) break;
      // A summary belongs to the build line before it; one without is of no use.
      if (const auto build = record.builds_.find(relative); build != record.builds_.end())
        build->second.summary = std::move(summary);
      continue;
    }
    const bool expected = !version1 && lines.word("expected");
    if (!(version1 ? read_line_version1(lines, relative, file) : read_line(lines, relative, file))) break;
    (expected ? record.expected_ : record.files_).insert_or_assign(std::move(relative), std::move(file));
  }
  record.loaded_expected_ = record.expected_;
  return record;
}

const WrittenFile* WrittenFiles::find(const std::string& relative) const {
  const auto it = files_.find(relative);
  return it == files_.end() ? nullptr : &it->second;
}

bool WrittenFiles::wrote(const std::string& relative, const FileStatus& status) const {
  const WrittenFile* file = find(relative);
  return file != nullptr && status.kind == FileKind::regular && status.size == file->size &&
         same_time(*file, status.modified_nanoseconds);
}

std::optional<std::string> WrittenFiles::recorded_as(const std::string& relative, const FileStatus& status) const {
  if (wrote(relative, status)) return relative;
  for (const auto& [path, file] : files_)
    if (same_disk_name(path, relative) && wrote(path, status)) return path;
  return std::nullopt;
}

void WrittenFiles::add(const std::string& relative, const FileStatus& status, std::optional<std::uint32_t> checksum,
                       std::optional<SourceStamp> source) {
  files_.insert_or_assign(relative, WrittenFile{status.size, status.modified_nanoseconds, checksum, std::move(source)});
  expected_.erase(relative);
  changed_ = true;
}

void WrittenFiles::expect(const std::string& relative, std::uint64_t size, std::optional<std::uint32_t> checksum,
                          std::optional<SourceStamp> source, bool fresh) {
  expected_.insert_or_assign(relative, WrittenFile{size, 0, checksum, std::move(source)});
  if (fresh) fresh_.insert(relative);
  changed_ = true;
}

const WrittenFile* WrittenFiles::find_expected(const std::string& relative) const {
  const auto it = expected_.find(relative);
  return it == expected_.end() ? nullptr : &it->second;
}

bool WrittenFiles::vouches(const std::string& relative, const FileStatus& status) const {
  if (wrote(relative, status)) return true;
  const WrittenFile* expected = find_expected(relative);
  return expected != nullptr && status.kind == FileKind::regular && status.size == expected->size;
}

void WrittenFiles::forget(const std::string& relative) {
  changed_ |= files_.erase(relative) + expected_.erase(relative) + users_.erase(relative) > 0;
  fresh_.erase(relative);
}

void WrittenFiles::forget_own_expected() {
  changed_ |= expected_ != loaded_expected_;
  expected_ = loaded_expected_;
}

std::set<std::string> WrittenFiles::users(const std::string& relative) const {
  const auto it = users_.find(relative);
  return it == users_.end() ? std::set<std::string>() : it->second;
}

void WrittenFiles::refer(const std::string& set_name, const std::set<std::string>& relatives, bool only) {
  if (only) {
    for (auto it = users_.begin(); it != users_.end();) {
      if (!relatives.contains(it->first)) changed_ |= it->second.erase(set_name) > 0;
      it = it->second.empty() ? users_.erase(it) : std::next(it);
    }
  }
  for (const std::string& relative : relatives) changed_ |= users_[relative].insert(set_name).second;
}

std::set<std::string> WrittenFiles::used_by(const std::string& set_name) const {
  std::set<std::string> used;
  for (const auto& [relative, sets] : users_)
    if (sets.contains(set_name)) used.insert(relative);
  return used;
}

const SetBuild* WrittenFiles::build(const std::string& set_name) const {
  const auto it = builds_.find(set_name);
  return it == builds_.end() ? nullptr : &it->second;
}

void WrittenFiles::set_build(const std::string& set_name, SetSources sources, ConversionSummary summary) {
  summary.set_path.clear();
  summary.unchanged = false;
  builds_.insert_or_assign(set_name, SetBuild{std::move(sources), std::move(summary)});
  changed_ = true;
}

const SetOrigin* WrittenFiles::origin(const std::string& set_name) const {
  const auto it = origins_.find(set_name);
  return it == origins_.end() ? nullptr : &it->second;
}

void WrittenFiles::set_origin(const std::string& set_name, SetOrigin origin) {
  const SetOrigin* now = this->origin(set_name);
  if (now != nullptr && *now == origin) return;
  origins_.insert_or_assign(set_name, std::move(origin));
  changed_ = true;
}

Result<void> WrittenFiles::save(const Folder& info) {
  if (!changed_) return {};
  std::string text(kHeader);
  for (const auto& [relative, file] : files_) text += file_line(relative, file);
  for (const auto& [set_name, origin] : origins_) text += origin_line(set_name, origin);
  for (const auto& [relative, file] : expected_) text += "expected " + file_line(relative, file);
  for (const auto& [relative, sets] : users_)
    for (const std::string& set_name : sets)
      text += "uses " + length_and_text(set_name) + ' ' + length_and_text(relative) + '\n';
  for (const auto& [set_name, origin] : origins_)
    if (origin.place) text += place_line(set_name, *origin.place);
  for (const auto& [set_name, build] : builds_) text += built_line(set_name, build.sources);
  for (const auto& [set_name, build] : builds_)
    if (build.summary) text += summary_line(set_name, *build.summary);
  Result<FileStatus> saved = info.write_atomically(kWrittenFilesName, text, loaded_);
  if (!saved) return fail(std::move(saved.error()));
  loaded_ = *saved;
  changed_ = false;
  return {};
}

std::set<std::string> WrittenFiles::folders() const {
  std::set<std::string> found;
  for (const auto* files : {&files_, &expected_})
    for (const auto& [relative, file] : *files)
      if (const std::size_t slash = relative.rfind('/'); slash != std::string::npos && slash > 0)
        found.insert(relative.substr(0, slash));
  return found;
}

}  // namespace tessel
