// Reading one setting from a map of attribute texts.
#include "preset/param_reading.h"

#include "preset/number_text.h"

namespace tessel {

// An absent name and a stored empty text look the same to the caller.
std::string param_text(const ParamMap& map, std::string_view name) {
  const auto it = map.find(name);
  return it == map.end() ? std::string() : it->second;
}

std::int64_t param_int(const ParamMap& map, std::string_view name, std::int64_t fallback) {
  const auto it = map.find(name);
  return it == map.end() ? fallback : int_value(it->second, fallback);
}

double param_real(const ParamMap& map, std::string_view name, double fallback) {
  const auto it = map.find(name);
  if (it == map.end()) return fallback;
  // parse_real does not trim, so " 0.5" gives the fallback, while param_int reads " 12.7" as 12.
  return parse_real(it->second).value_or(fallback);
}

}  // namespace tessel
