// Opening the project folder under its lock, and putting it back as it was after a failure.
#include "driver/project_folder.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <vector>

#include "driver/copy_samples.h"
#include "files/file_error.h"
#include "files/file_status.h"
#include "files/path_text.h"

namespace tessel {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kProjectInfo = kProjectInfoName;
// How long a conversion waits for another one writing into the same project folder.
constexpr std::chrono::seconds kLockPatience{5};

// Refuses a set file `set_name` in the folder `requested` when that folder has no Ableton Project
// Info, and so no record that could show the file to be this converter's. Every other case needs
// the record, which the conversion reads once the project is open.
Result<void> refuse_unrecorded_set(const fs::path& requested, const std::string& set_name) {
  const Result<fs::path> folder = real_path(requested);
  if (!folder) return {};
  const Result<std::optional<FileStatus>> info = entry_status(*folder / kProjectInfo);
  if (!info || *info) return {};
  const fs::path set = *folder / path_from_utf8(set_name);
  const Result<std::optional<FileStatus>> existing = entry_status(set);
  if (existing && *existing) return fail(not_written_by_us(set));
  return {};
}

bool entry_exists(const fs::path& path) {
  const Result<std::optional<FileStatus>> status = entry_status(path);
  return !status || status->has_value();
}

// Removes the folders `project` and its Ableton Project Info as far as this conversion made them
// (and they are empty), and returns `error`.
std::string remove_made_folders(const fs::path& project, bool created, bool info_created, std::string error) {
  if (info_created) (void)remove_empty_folder(project / kProjectInfo);
  if (created) (void)remove_empty_folder(project);
  return error;
}

// Returns the project at `path`, locked, with its temporaries removed and its record loaded.
Result<Project> lock_project(const fs::path& path) {
  Result<Folder> folder = Folder::open(path);
  if (!folder) return fail(std::move(folder.error()));
  Result<Folder> info = folder->child(kProjectInfo, false);
  if (!info) return fail(std::move(info.error()));
  Result<std::optional<FileLock>> lock = info->lock(kLockFileName, kLockPatience);
  if (!lock) return fail(std::move(lock.error()));
  if (!*lock)
    return fail(path_text(path) +
                ": another conversion is writing into this project folder; try again when it has finished");
  folder->remove_temporaries();
  info->remove_temporaries();
  WrittenFiles written = WrittenFiles::load(*info);
  return Project{path, std::move(*folder), std::move(*info), std::move(*lock), std::move(written)};
}

// Removes the empty folders between `relative` (a file's place below the project) and the project.
void remove_empty_parents(const fs::path& project, const std::string& relative) {
  fs::path folder = path_from_utf8(relative).parent_path();
  for (; !folder.empty(); folder = folder.parent_path())
    if (!remove_empty_folder(project / folder)) return;
}

}  // namespace

Result<Project> open_project(const fs::path& requested, const std::string& set_name) {
  // An empty path names no folder; joined with a name it would mean the current folder.
  if (requested.empty()) return fail("empty output folder: " + system_error_text(ENOENT));
  if (Result<void> refused = refuse_unrecorded_set(requested, set_name); !refused)
    return fail(std::move(refused.error()));
  const bool created = !entry_exists(requested);
  const bool info_created = created || !entry_exists(requested / kProjectInfo);
  if (Result<void> made = create_folders(requested / kProjectInfo); !made)
    return fail(remove_made_folders(requested, created, info_created, std::move(made.error())));
  Result<fs::path> path = real_path(requested);
  if (!path) return fail(remove_made_folders(requested, created, info_created, std::move(path.error())));
  Result<Project> project = lock_project(*path);
  if (!project) {
    if (info_created) (void)remove_file(*path / kProjectInfo / kLockFileName);
    return fail(remove_made_folders(*path, created, info_created, std::move(project.error())));
  }
  project->created = created;
  project->info_created = info_created;
  return project;
}

std::string discard_conversion(Project& project, std::string error) {
  std::vector<std::string> fresh(project.written.fresh().begin(), project.written.fresh().end());
  // Deepest first, so the folders they emptied can go after them.
  std::ranges::sort(fresh, std::greater<>());
  for (const std::string& relative : fresh) {
    const fs::path path = project.path / path_from_utf8(relative);
    const Result<std::optional<FileStatus>> there = entry_status(path);
    if (!there) continue;
    if (*there && !project.written.vouches(relative, **there)) continue;  // not the file made here
    if (*there && !remove_file(path)) continue;
    project.written.forget(relative);
    if (project.created) remove_empty_parents(project.path, relative);
  }
  project.written.forget_expected();
  if (!project.info_created) {
    (void)project.written.save(project.info);
    return error;
  }
  // Nothing of the project was there before: the record and the lock go with it. The folders are
  // closed first, as Windows removes no folder held open.
  const fs::path info = project.info.path();
  (void)remove_file(info / kWrittenFilesName);
  project.lock.reset();
  (void)remove_file(info / kLockFileName);
  { const Folder closed[] = {std::move(project.info), std::move(project.folder)}; }
  return remove_made_folders(project.path, project.created, project.info_created, std::move(error));
}

}  // namespace tessel
