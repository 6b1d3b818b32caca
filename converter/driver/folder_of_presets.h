// Single mode given a folder that is not a preset but holds presets (a card, its Presets folder, a
// folder of kits): every preset in it converted, one after another, and what a person reads of it.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/result.h"
#include "driver/convert.h"
#include "driver/progress_line.h"

namespace tessel {

// What single mode converts from the folder it is given.
struct SingleModeInput {
  // The presets inside a folder that is not a preset itself, in discovery order; empty when the
  // folder is to be converted as one preset.
  std::vector<std::filesystem::path> presets;
  // The line said after the error of converting it as one preset: why a folder without any preset
  // is none.
  std::optional<std::string> hint;
};

// Returns what single mode converts from `given`, or the error naming it when it is a file.
Result<SingleModeInput> single_mode_input(const std::filesystem::path& given);

// Converts every preset of `presets` into "<name> Project" inside `output`, or beside the preset
// without one; a failed preset does not stop the others. Writes each preset's summary to `out` and
// each failure to `err`, taking the place of `progress` (when there is one), then the closing
// lines: how many converted (and of them how many were left unchanged) and, on `err`, which failed
// and why. Returns the exit status: 0 when every preset converted, 1 otherwise.
int convert_folder_of_presets(std::span<const std::filesystem::path> presets,
                              const std::optional<std::filesystem::path>& output, const ConvertOptions& options,
                              ProgressLine* progress, std::FILE* out, std::FILE* err);

}  // namespace tessel
