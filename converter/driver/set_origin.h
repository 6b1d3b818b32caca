// Where a set was converted from: the origin of a preset converted now, when two origins name the
// same preset, and the text that tells people where and when a set came from.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "driver/written_files.h"

namespace tessel {

// Returns the origin of the preset `folder` (absolute, free of symbolic links) converted now.
SetOrigin origin_of(const std::filesystem::path& folder);

// Returns true when `a` and `b` name the same preset: on volumes with names, the same folder
// below the root of volumes of one name (the card mounted elsewhere, so Presets/Kit and
// Archive/Kit on one card are two presets); else the same folder. An origin recorded without
// its place on the volume compares as before places were kept: the same folder, or a folder of
// the same name on a volume of the same name.
bool same_origin(const SetOrigin& a, const SetOrigin& b);

// Returns the date of `nanoseconds` since 1970-01-01 UTC as YYYY-MM-DD.
std::string utc_date(std::int64_t nanoseconds);

}  // namespace tessel
