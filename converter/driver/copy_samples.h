// Copies every sample a preset uses into the project folder, mirroring its sample name. All
// destinations are planned and checked before the first copy, so a preset that would replace a
// file the converter did not write fails before anything is copied.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/result.h"
#include "driver/written_files.h"
#include "preset/model.h"
#include "samples/copied_samples.h"

namespace tessel {

struct SampleCopies {
  std::vector<std::string> missing_samples;  // ascending byte order, no duplicates
  CopiedSamples copied;
};

// Returns the copies made and the names without a file. Each destination file is copied once
// however many names lead to it; a destination may hold only nothing, a byte-identical file, the
// source itself, or a file `written` records (each copy made is added to it). Fails with
// "copying {name}: {path}: {what}" or a file error naming the folder. Both folders are absolute
// and free of symbolic links.
Result<SampleCopies> copy_samples(const Preset& preset, const std::filesystem::path& preset_folder,
                                  const std::filesystem::path& project_folder, WrittenFiles& written);

// Returns the error for `path`, an existing file that no conversion wrote.
std::string not_written_by_us(const std::filesystem::path& path);

}  // namespace tessel
