// The record of the files conversions wrote into a project folder, kept in its
// `Ableton Project Info` folder. A conversion may replace a file only when the record holds it
// and it is still the very file written then (same inode, size and modification time): anything
// else at a destination is the user's.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "common/result.h"
#include "files/file_status.h"
#include "files/folder.h"

namespace tessel {

inline constexpr std::string_view kWrittenFilesName = "tessel-files.txt";

class WrittenFiles {
 public:
  // Returns the record kept in `info`; a missing, unreadable or damaged record holds nothing
  // (or what could be read before the damage), which makes every existing file the user's.
  static WrittenFiles load(const Folder& info);

  // Returns true when a conversion wrote `relative` (a "/"-separated path below the project
  // folder) and the file now there, of `status`, is the one it wrote.
  bool wrote(const std::string& relative, const FileStatus& status) const;

  // Records that `relative` was just written and is now the file of `status`.
  void add(const std::string& relative, const FileStatus& status);

  // Writes the record into `info`, replacing the old one whole.
  Result<void> save(const Folder& info) const;

 private:
  struct Written {
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modified_seconds = 0;
    friend bool operator==(const Written&, const Written&) = default;
  };
  static Written written_of(const FileStatus& status);

  std::map<std::string, Written> files_;
};

}  // namespace tessel
