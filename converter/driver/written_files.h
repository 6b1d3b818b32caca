// The record of the files conversions wrote into a project folder, kept in its
// `Ableton Project Info` folder, with the files a conversion under way is about to put in place,
// where each set was converted from and which sets refer to which sample copy. A conversion may replace a file only
// when the record holds it and it is still the file written then. Files are recognised by what they are, not where they
// sit: their size and modification time (to the nanosecond the file system keeps), and for the
// set also a checksum of its content, so a project that was copied, restored from a backup or
// read from a card mounted again is still recognised; inode numbers survive none of these.
// For each set it also keeps what the set was built from and what its conversion reported, so a
// run over a preset that changed in none of these leaves the set as it is.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "common/result.h"
#include "driver/conversion_summary.h"
#include "files/file_status.h"
#include "files/folder.h"

namespace tessel {

// The folder of a project that holds Live's own files about it, and the record among them.
inline constexpr std::string_view kProjectInfoName = "Ableton Project Info";
inline constexpr std::string_view kWrittenFilesName = "tessel-files.txt";
// The lock file two conversions into one project folder serialise on, beside the record.
inline constexpr std::string_view kLockFileName = "tessel-lock";

// Returns the CRC-32 of `bytes`, the checksum the record keeps of a set's content.
std::uint32_t content_checksum(std::string_view bytes);

// Where a sample copy came from: the source's path below the card root (as text) and the size
// and modification time it had when it was copied.
struct SourceStamp {
  std::string place;
  std::uint64_t size = 0;
  std::int64_t modified_nanoseconds = 0;
  friend bool operator==(const SourceStamp&, const SourceStamp&) = default;
};

// Where a set was converted from, and when.
struct SetOrigin {
  std::string preset_folder;               // as given to the converter, or as discovered
  std::string volume;                      // the name of the volume it was read from, where the system has one
  std::int64_t converted_nanoseconds = 0;  // since 1970-01-01 UTC
  // On a volume with a name: the preset folder's path below the volume's root, "/"-separated.
  // Records written before places were kept have none.
  std::optional<std::string> place;
  friend bool operator==(const SetOrigin&, const SetOrigin&) = default;
};

// What a sample name of a preset led to on the card when its set was built: a file, or none (on
// the card, or off it: a name that leads outside the card is never read).
struct SampleRead {
  std::optional<SourceStamp> file;
  bool outside = false;
  friend bool operator==(const SampleRead&, const SampleRead&) = default;
};

// What a set was built from: the converter and the options that shaped it, the project folder it
// refers to its copies in, its preset.xml, and what each sample name led to. A set whose sources
// are all still so is the set converting its preset now would write.
struct SetSources {
  std::string converter;                      // the converter's version
  std::string options;                        // the options that shape the set, as text
  std::string project;                        // the project folder's path, as text
  SourceStamp preset;                         // preset.xml, as the record keeps a sample's source
  std::map<std::string, SampleRead> samples;  // by sample name
  friend bool operator==(const SetSources&, const SetSources&) = default;
};

// What the record keeps of how a set was built, and the summary its conversion gave (without the
// set's path), when the record holds it.
struct SetBuild {
  SetSources sources;
  std::optional<ConversionSummary> summary;
};

// What the record knows of one file a conversion wrote.
struct WrittenFile {
  std::uint64_t size = 0;
  std::int64_t modified_nanoseconds = 0;
  std::optional<std::uint32_t> checksum;  // of the content, kept for the set
  std::optional<SourceStamp> source;      // kept for a sample copy
  friend bool operator==(const WrittenFile&, const WrittenFile&) = default;
};

class WrittenFiles {
 public:
  // Returns the record kept in `info`; a missing, unreadable or damaged record holds nothing
  // (or what could be read before the damage), which makes every existing file the user's.
  static WrittenFiles load(const Folder& info);

  // Returns what the record holds for `relative` (a "/"-separated path below the project
  // folder), or nothing.
  const WrittenFile* find(const std::string& relative) const;

  // Returns true when a conversion wrote `relative` and the file now there, of `status`, has the
  // size and modification time it had then.
  bool wrote(const std::string& relative, const FileStatus& status) const;

  // Returns the path under which the record holds the file of `status` found at `relative`:
  // `relative` itself when a conversion wrote it there, else a recorded path that is the same name
  // on a disk that ignores case (see same_disk_name) and was written as that very file; nothing
  // when the record holds no such file.
  std::optional<std::string> recorded_as(const std::string& relative, const FileStatus& status) const;

  // Records that `relative` was just written (or found to be as written) and is now the file of
  // `status`; `checksum` and `source` as in WrittenFile.
  void add(const std::string& relative, const FileStatus& status, std::optional<std::uint32_t> checksum = {},
           std::optional<SourceStamp> source = {});

  // Records that `relative` is about to be put in place: a file of `size` bytes (with the
  // checksum of its content, for the set). Until add() confirms it, the record vouches for a file
  // of that size there as well as for the one recorded before; `fresh` says nothing was there.
  void expect(const std::string& relative, std::uint64_t size, std::optional<std::uint32_t> checksum = {},
              std::optional<SourceStamp> source = {}, bool fresh = false);

  // Returns what the record expects at `relative` (see expect), or nothing.
  const WrittenFile* find_expected(const std::string& relative) const;

  // Returns true when the file of `status` at `relative` is one the record holds (wrote) or one
  // it expected, by its size.
  bool vouches(const std::string& relative, const FileStatus& status) const;

  // Returns the files expected fresh since the record was loaded, made or not.
  const std::set<std::string>& fresh() const { return fresh_; }

  // Returns true when the record was there when loaded.
  bool kept() const { return loaded_.has_value(); }

  // Returns true when the record expects any file: a run before ended before it confirmed them.
  bool expects_any() const { return !expected_.empty(); }

  // Returns the folders below the project that hold a file the record keeps or expects, as
  // "/"-separated paths, without the project folder itself.
  std::set<std::string> folders() const;

  // Forgets `relative` altogether.
  void forget(const std::string& relative);
  // Forgets what this run expected, keeping what the record expected when it was loaded: the
  // files a run before may have put in place stay vouched for.
  void forget_own_expected();

  // Returns the sets that refer to the file `relative`, as the record keeps them. A record kept
  // before sets were noted names none for any file.
  std::set<std::string> users(const std::string& relative) const;

  // Records that the set `set_name` refers to each file of `relatives`; with `only` it refers to
  // no other file any more.
  void refer(const std::string& set_name, const std::set<std::string>& relatives, bool only);

  // Returns the files below the project that the set `set_name` refers to.
  std::set<std::string> used_by(const std::string& set_name) const;

  // Returns what the record keeps of how the set `set_name` was built, when it does.
  const SetBuild* build(const std::string& set_name) const;
  // Records how the set `set_name` was built and what its conversion reported. It describes the
  // set until a conversion puts another in place and records that one: a conversion that fails
  // leaves the set, and how it was built, as they were (a copy it replaced then comes from another
  // source than the set was built from, which tells the set apart as changed).
  void set_build(const std::string& set_name, SetSources sources, ConversionSummary summary);

  // Returns where the set `set_name` was converted from, when the record keeps it.
  const SetOrigin* origin(const std::string& set_name) const;
  void set_origin(const std::string& set_name, SetOrigin origin);

  // Writes the record into `info`, replacing the one loaded (only while it is still that file),
  // unless nothing was added since it was loaded.
  Result<void> save(const Folder& info);

 private:
  std::map<std::string, WrittenFile> files_;
  std::map<std::string, WrittenFile> expected_;
  std::map<std::string, WrittenFile> loaded_expected_;  // expected_ as loaded
  std::map<std::string, std::set<std::string>> users_;  // a file's path → the sets referring to it
  std::map<std::string, SetOrigin> origins_;
  std::map<std::string, SetBuild> builds_;
  std::set<std::string> fresh_;
  std::optional<FileStatus> loaded_;  // the record file as it was when loaded
  bool changed_ = false;
};

}  // namespace tessel
