// The rules by which a setting is read from a map of attribute texts: as text, as a whole number
// (trimmed, truncated) or as a real (untrimmed), each with the caller's default.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "preset/param_map.h"

namespace tessel {

// Returns the stored text, or the empty text when `name` is absent.
std::string param_text(const ParamMap& map, std::string_view name);

// Returns the trimmed text read as a real and truncated toward zero (saturating, NaN gives 0),
// or `fallback` when the name is absent or the text is not real-number text.
std::int64_t param_int(const ParamMap& map, std::string_view name, std::int64_t fallback);

// Returns the real number stored under `name` (text parsed untrimmed), or `fallback`.
double param_real(const ParamMap& map, std::string_view name, double fallback);

}  // namespace tessel
