// The projects a run in app mode would write over that were converted from another preset, or
// that hold a set nobody recorded the origin of. They are found before the run, so the app can
// ask whether to replace them or to keep both, and with each the first free project name.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "driver/discovery.h"
#include "driver/written_files.h"

namespace tessel {

// A preset of the run whose project already holds a set from elsewhere.
struct ProjectFromElsewhere {
  std::size_t index = 0;            // the position of the preset's location among those given
  std::string name;                 // the preset folder's own name
  std::filesystem::path project;    // the project folder the run would write
  std::optional<SetOrigin> origin;  // where its set came from; nothing when no record says
  std::string free_name;            // "<project name> N", N from 2, the first whose project is free
};

// Returns, in the order of `presets` (each with its location's position), those whose project in
// `output_root` holds a set of their name that was converted from another preset, or that no record
// vouches for. A project whose set came from the same preset is updated without a question, and
// a preset whose folder cannot be resolved is left to the run to report.
std::vector<ProjectFromElsewhere> projects_from_elsewhere(
    const std::filesystem::path& output_root, const std::vector<std::pair<std::size_t, DiscoveredPreset>>& presets);

}  // namespace tessel
