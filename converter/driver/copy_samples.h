// Copies every sample a preset uses into the project folder, mirroring its sample name.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/result.h"
#include "preset/model.h"
#include "samples/copied_samples.h"

namespace tessel {

struct SampleCopies {
  std::vector<std::string> missing_samples;  // ascending byte order, no duplicates
  CopiedSamples copied;
};

// Returns the copies made and the names without a file; fails with a system error text or
// "copying {name}: {system error}". Both folders are absolute and free of symbolic links.
Result<SampleCopies> copy_samples(const Preset& preset, const std::filesystem::path& preset_folder,
                                  const std::filesystem::path& project_folder);

}  // namespace tessel
