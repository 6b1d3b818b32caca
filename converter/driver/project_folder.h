// The project folder while a conversion writes into it: opened under its lock with the record
// loaded, and, when the conversion fails, put back as it was.
#pragma once

#include <filesystem>
#include <string>

#include "common/result.h"
#include "driver/project_state.h"
#include "driver/written_files.h"
#include "files/folder.h"

namespace tessel {

struct Project {
  std::filesystem::path path;  // absolute, free of symbolic links
  Folder folder;
  Folder info;                   // its Ableton Project Info folder, which holds the record
  std::optional<FileLock> lock;  // held while this conversion writes here
  WrittenFiles written;
  bool created = false;       // this conversion made the project folder
  bool info_created = false;  // this conversion made Ableton Project Info
  ProjectState state = ProjectState::none;
};

// Moves `project` on by `step`, as the table of project states has it; fails when the table has
// no such step from the project's state.
Result<void> advance(Project& project, ProjectStep step);

// Returns the project folder `requested`, created with its Ableton Project Info folder and every
// missing parent, locked, cleared of temporaries that interrupted conversions left there, and
// started (its state taken from the record). A folder refused for its set `set_name` is refused
// before anything is created in it; a failure after that removes the folders it made. A run that
// waited for the lock goes on with whatever the run before left: when that run took the project
// away again, the folders are made anew.
Result<Project> open_project(const std::filesystem::path& requested, const std::string& set_name);

// Saves the record, first forgetting what it expected of this conversion (what the runs before
// it expected is kept): the copies it made where nothing was before are removed again. A project
// this conversion made is removed whole. The step is `fail`, or `stop` when the process was asked
// to stop. Returns `error`, the reason the conversion failed.
Error discard_conversion(Project& project, Error error);

}  // namespace tessel
