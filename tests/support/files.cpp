// Temporary folders that clean up after themselves, and whole-file reads and writes for tests.
#include "support/files.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <random>

#include <gtest/gtest.h>

namespace tessel::testing {

// Makes and clears temporary folders and moves whole files between disk and strings. TempDir
// claims a new folder and its destructor deletes the tree; the free functions work on any path.
// Where an operation reports through a stream or an error code, a failed write is recorded as a
// test failure, while a failed read or search just yields less or nothing.
TempDir::TempDir() {
  namespace fs = std::filesystem;
  std::random_device random;
  const fs::path base = fs::temp_directory_path();
  std::error_code ec;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate = base / ("tessel-test-" + std::to_string(random()));
    // create_directory returns false when the name is already taken, so a folder left by another
    // run is never adopted and the next random name is tried.
    if (fs::create_directory(candidate, ec)) {
      // Resolved, so paths the converter reports compare equal to ours.
      path_ = fs::canonical(candidate);
      return;
    }
  }
  ADD_FAILURE() << "cannot create a folder in " << base << ": " << ec.message();
}

TempDir::~TempDir() {
  // With ec these calls report errors instead of throwing out of the destructor. Links are skipped
  // because permissions() follows them and would change the target, which may lie outside this
  // folder.
  std::error_code ec;
  // Tests may leave read-only files or folders behind; make them removable first.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (!it->is_symlink()) std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, ec);
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path write_file(const std::filesystem::path& path, std::string_view bytes) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) ADD_FAILURE() << "cannot write " << path;
  return path;
}

void set_modification_time(const std::filesystem::path& path, std::time_t seconds) {
  // The file clock may count from another epoch than the system clock, so the time has to be
  // converted.
  const auto time = std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(seconds));
  std::error_code ec;
  std::filesystem::last_write_time(path, time, ec);
  if (ec) ADD_FAILURE() << "cannot set the time of " << path << ": " << ec.message();
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads up to the end of the stream rather than by file size, which matters for files in /proc,
  // whose reported size is 0.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::map<std::filesystem::path, std::string> project_files(const std::filesystem::path& project) {
  namespace fs = std::filesystem;
  std::map<fs::path, std::string> files;
  if (!fs::exists(project)) return files;
  for (auto it = fs::recursive_directory_iterator(project); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path relative = it->path().lexically_relative(project);
    // The relative path must equal the name as a whole, so only the folder directly below the
    // project is skipped, not one of that name deeper down.
    if (relative == "Ableton Project Info") {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file()) files[relative] = read_file(it->path());
  }
  return files;
}

std::vector<std::filesystem::path> temporaries_below(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::vector<fs::path> found;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->path().filename().string().starts_with(".tessel-")) found.push_back(it->path());
  return found;
}

}  // namespace tessel::testing
