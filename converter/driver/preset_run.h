// A run over many presets, one after another: the loop that app mode and a folder of presets in
// single mode share.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <span>

#include "common/result.h"
#include "driver/convert.h"
#include "driver/discovery.h"

namespace tessel {

// One preset of a run and the project folder it is converted into.
struct RunEntry {
  DiscoveredPreset preset;
  std::filesystem::path project;
};

// What a run tells its caller, by the entry's position in the run; a report that returns false
// (its output failed) ends the run.
struct RunReports {
  std::function<bool(std::size_t)> starting;
  std::function<bool(std::size_t, const Result<ConversionSummary>&)> ended;
};

// Converts the entries in order; a preset that fails does not stop the others. A preset whose
// project folder an earlier preset of the run wrote (two presets of one name, or names one file
// system takes for the same) fails rather than silently replacing that project. When the process
// is asked to stop, the presets not begun are left and one stopped on the way is not reported as
// ended. Returns false when a report failed.
bool convert_each(std::span<const RunEntry> entries, const ConvertOptions& options, const RunReports& reports);

}  // namespace tessel
