// Whether a preset's set in its project is already the one converting the preset now would write,
// told from what the record keeps of how the set was built: then the project is left as it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "driver/conversion_summary.h"
#include "driver/project_folder.h"
#include "driver/written_files.h"
#include "files/card_root.h"

namespace tessel {

// Returns the summary the record keeps of the conversion that wrote the set `set_name` of
// `project`, marked unchanged, when that set is what converting its preset now would give: the
// project's record expects nothing; the set was converted from `origin`'s preset, by the same
// converter with the same options (as `now` has them) into this project folder from a preset.xml
// of the same place, size and time; every sample name it read leads to what it led to then (the
// same file, by place, size and time, or still none), looked up on `card` from `preset_place`;
// the copies the set refers to are the copies of exactly the sample files it read; and the set and
// every copy are the files the record holds. Nothing otherwise, and whenever something cannot be
// looked at. Reads; writes nothing.
std::optional<ConversionSummary> unchanged_summary(const Project& project, const std::string& set_name,
                                                   const SetSources& now, const SetOrigin& origin, const CardRoot& card,
                                                   std::string_view preset_place);

}  // namespace tessel
