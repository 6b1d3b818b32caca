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
#include "files/temporary.h"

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
Error remove_made_folders(const fs::path& project, bool created, bool info_created, Error error) {
  if (info_created) (void)remove_empty_folder(project / kProjectInfo);
  if (created) (void)remove_empty_folder(project);
  return error;
}

// A project whose lock was taken on a file its previous holder removed before letting go: the run
// before took the project away, and opening starts again.
constexpr std::string_view kLockGone = "the project folder was removed while this conversion waited for it";

// Removes the temporaries an interrupted run left beside the files the record keeps or expects,
// in folders below the project that this run may not copy into. A folder that is gone, or is a
// symbolic link now, holds none of them.
void remove_recorded_temporaries(const Folder& project, const WrittenFiles& written) {
  for (const std::string& relative : written.folders()) {
    const std::vector<std::string> components = place_components(relative);
    if (components.empty()) continue;
    Result<Folder> folder = project.child(components.front(), false);
    for (std::size_t i = 1; folder && i < components.size(); ++i) folder = folder->child(components[i], false);
    if (folder) folder->remove_temporaries();
  }
}

// Returns the project at `path`, locked, with its temporaries removed and its record loaded.
// `others` tells, on failure, that the lock file is another run's (it holds it, or removed it).
Result<Project> lock_project(const fs::path& path, bool& others) {
  Result<Folder> folder = Folder::open(path);
  if (!folder) return fail(std::move(folder.error()));
  Result<Folder> info = folder->child(kProjectInfo, false);
  if (!info) return fail(std::move(info.error()));
  Result<std::optional<FileLock>> lock = info->lock(kLockFileName, kLockPatience);
  if (!lock) return fail(std::move(lock.error()));
  others = true;
  if (!*lock && stop_requested() != 0) return fail(std::string(kStopped));
  if (!*lock)
    return fail(path_text(path) +
                ": another conversion is writing into this project folder; try again when it has finished");
  if (!info->holds(**lock, kLockFileName) || !entry_exists(path / kProjectInfo / kLockFileName))
    return fail(std::string(kLockGone));
  folder->remove_temporaries();
  info->remove_temporaries();
  WrittenFiles written = WrittenFiles::load(*info);
  remove_recorded_temporaries(*folder, written);
  return Project{path, std::move(*folder), std::move(*info), std::move(*lock), std::move(written)};
}

// Returns the state a project opened with `written` as its record starts from.
ProjectState found_state(const WrittenFiles& written, bool info_created) {
  if (info_created) return ProjectState::none;
  return written.expects_any() ? ProjectState::interrupted : ProjectState::complete;
}

// One attempt at open_project; fails with kLockGone when the run it waited for took the project away.
Result<Project> open_project_once(const fs::path& requested, const std::string& set_name) {
  if (Result<void> refused = refuse_unrecorded_set(requested, set_name); !refused)
    return fail(std::move(refused.error()));
  const bool created = !entry_exists(requested);
  const bool info_created = created || !entry_exists(requested / kProjectInfo);
  if (Result<void> made = create_folders(requested / kProjectInfo); !made)
    return fail(remove_made_folders(requested, created, info_created, std::move(made.error())));
  Result<fs::path> path = real_path(requested);
  if (!path) return fail(remove_made_folders(requested, created, info_created, std::move(path.error())));
  bool others = false;
  Result<Project> project = lock_project(*path, others);
  if (!project) {
    // A lock file this run made is its own to remove, unless another run took it meanwhile.
    if (info_created && !others) (void)remove_file(*path / kProjectInfo / kLockFileName);
    return fail(remove_made_folders(*path, created, info_created, std::move(project.error())));
  }
  // A run that found no folders may have waited for one that made them and left a project there.
  const bool found_record = project->written.kept();
  project->created = created && !found_record;
  project->info_created = info_created && !found_record;
  project->state = found_state(project->written, project->info_created);
  if (Result<void> started = advance(*project, ProjectStep::start); !started) return fail(std::move(started.error()));
  return project;
}

// Removes the empty folders between `relative` (a file's place below the project) and the project.
void remove_empty_parents(const fs::path& project, const std::string& relative) {
  fs::path folder = path_from_utf8(relative).parent_path();
  for (; !folder.empty(); folder = folder.parent_path())
    if (!remove_empty_folder(project / folder)) return;
}

}  // namespace

Result<void> advance(Project& project, ProjectStep step) {
  const std::optional<ProjectState> next = next_state(project.state, step);
  if (!next)
    return fail(path_text(project.path) + ": a conversion cannot go on from the state \"" +
                std::string(state_info(project.state).name) + "\" so");
  project.state = *next;
  return {};
}

Result<Project> open_project(const fs::path& requested, const std::string& set_name) {
  // An empty path names no folder; joined with a name it would mean the current folder.
  if (requested.empty()) return fail("empty output folder: " + system_error_text(ENOENT));
  // Each attempt that finds the project taken away waited for a run that has ended since; a run
  // that finds it so again and again shares the folder with runs that keep failing.
  constexpr int kAttempts = 8;
  Result<Project> project = fail(std::string(kLockGone));
  for (int attempt = 0; attempt < kAttempts && !project && project.error() == kLockGone; ++attempt)
    project = open_project_once(requested, set_name);
  if (!project && project.error() == kLockGone)
    return fail(path_text(requested) +
                ": another conversion is writing into this project folder; try again when it has finished");
  return project;
}

Error discard_conversion(Project& project, Error error) {
  const ProjectStep step = stop_requested() != 0 ? ProjectStep::stop : ProjectStep::fail;
  if (Result<void> moved = advance(project, step); !moved) error += "; " + moved.error();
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
  project.written.forget_own_expected();
  if (project.state != ProjectState::none) {
    (void)project.written.save(project.info);
    return error;
  }
  // Nothing of the project was there before: the record and the lock go with it. The lock file
  // goes as it is let go, so a run waiting for it finds it gone and starts anew; the folders are
  // closed first, as Windows removes no folder held open.
  (void)remove_file(project.info.path() / kWrittenFilesName);
  if (project.lock) project.info.remove_lock(std::move(*project.lock), kLockFileName);
  project.lock.reset();
  { const Folder closed[] = {std::move(project.info), std::move(project.folder)}; }
  return remove_made_folders(project.path, project.created, project.info_created, std::move(error));
}

}  // namespace tessel
