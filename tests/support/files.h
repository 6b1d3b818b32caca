// Folders and files made inside a test: a temporary folder that cleans up after itself and
// helpers to write and read whole files.
#pragma once

#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::testing {

// A fresh folder below the system's temporary folder, removed with everything in it (read-only
// leftovers included). Its path is canonical, so paths the converter reports compare equal.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Returns the folder's canonical path.
  const std::filesystem::path& path() const { return path_; }
  // Returns path() / relative.
  std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

 private:
  std::filesystem::path path_;
};

// Writes `bytes` to `path` (creating parent folders; a failure fails the test) and returns the path.
std::filesystem::path write_file(const std::filesystem::path& path, std::string_view bytes);

// Sets the modification time of `path` to `seconds` since 1970-01-01 UTC.
void set_modification_time(const std::filesystem::path& path, std::time_t seconds);

// Returns the content of `path`, or the empty text when it cannot be read.
std::string read_file(const std::filesystem::path& path);

// Returns every regular file below the project folder `project` (Ableton Project Info left out)
// by its path relative to it, with its content; nothing when there is no such folder.
std::map<std::filesystem::path, std::string> project_files(const std::filesystem::path& project);

// Returns the paths of the converter's temporary files (".tessel-…") anywhere below `folder`.
std::vector<std::filesystem::path> temporaries_below(const std::filesystem::path& folder);

}  // namespace tessel::testing
