// The app-mode event stream: one compact JSON object per line, keys in byte order.
#pragma once

#include <string>
#include <string_view>

#include "driver/convert.h"
#include "driver/existing_projects.h"

namespace tessel {

inline constexpr std::string_view kNothingFound = "No Blackbox preset found (drop a folder that contains preset.xml).";

// Returns `text` as a JSON string literal with the converter's escapes; invalid UTF-8
// sequences become U+FFFD.
std::string json_string(std::string_view text);

// Each returns one line including its final line feed; `index` is the position, among the
// locations given, of the location the preset was found in. The result line of a preset whose
// set was left as it was ends in "unchanged" (true); other result lines have no such key.
std::string converting_line(std::size_t index, std::string_view name);
std::string failure_line(std::size_t index, std::string_view name, std::string_view error);
std::string result_line(std::size_t index, std::string_view name, const ConversionSummary& summary);
std::string nothing_found_line();

// Returns the line of a preset whose project came from elsewhere: "converted" (seconds since
// 1970-01-01 UTC), "from" and "volume" as the record keeps them (each absent when it says
// nothing), "free" (the project name to keep both under), "index", "name" and "project".
std::string existing_line(const ProjectFromElsewhere& existing);

}  // namespace tessel
