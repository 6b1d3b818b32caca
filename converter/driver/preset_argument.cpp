// Splitting and making the preset arguments of app mode.
#include "driver/preset_argument.h"

#include <algorithm>

namespace tessel {

PresetArgument split_preset_argument(std::string_view argument) {
  const std::size_t split = argument.rfind(kProjectNameSeparator);
  if (split == std::string_view::npos) return {argument, std::nullopt};
  // Both parts are views into the argument's characters, which must outlive them: "a::b::c" gives
  // "a::b" and "c".
  return {argument.substr(0, split), argument.substr(split + kProjectNameSeparator.size())};
}

std::string preset_argument(std::string_view location, std::string_view name) {
  if (name.empty() && location.find(kProjectNameSeparator) == std::string_view::npos) return std::string(location);
  std::string argument = std::string(location) + std::string(kProjectNameSeparator) + std::string(name);
  // Only the name's characters change, so a location such as "C:/x" keeps its colon. A name ":n"
  // would otherwise make "x:::n", whose last "::" starts one character late.
  std::replace(argument.begin() + std::ptrdiff_t(argument.size() - name.size()), argument.end(), ':', '-');
  return argument;
}

}  // namespace tessel
