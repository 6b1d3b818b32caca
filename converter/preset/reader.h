// Reads a preset folder's preset.xml into a Preset.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "common/result.h"
#include "preset/model.h"

namespace tessel {

// Returns the Preset read from `folder`/preset.xml, or "preset.xml: …" (of the file error's kind),
// "unreadable preset.xml: …" (unreadable_preset with its byte, or empty_preset) or
// "no <session> in preset.xml" (no_session).
Result<Preset> read_preset(const std::filesystem::path& folder);

// Returns the Preset parsed from the bytes of a preset.xml (trailing zero bytes ignored).
Result<Preset> parse_preset(std::string_view content);

// Returns the sample name for a cell's filename: "\" becomes "/", "./x" becomes "x", anything
// else gets exactly one leading "/" (relative to the card root).
std::string normalize_sample_name(std::string_view filename);

}  // namespace tessel
