// Names a test case by the attributes it stores, as they would stand in preset.xml.
#pragma once

#include <string>

#include "preset/param_map.h"

namespace tessel::testing {

// Returns `name="text"` for each attribute, separated by blanks; "(none)" when there is none.
inline std::string described(const ParamMap& params) {
  std::string text;
  for (const auto& [name, value] : params) text += (text.empty() ? "" : " ") + name + "=\"" + value + "\"";
  return text.empty() ? "(none)" : text;
}

}  // namespace tessel::testing
