// The place of a sample's copy in the project folder, as copying makes it and the set refers to it.
#include "samples/sample_place.h"

#include <algorithm>

#include "document/xml_chars.h"

namespace tessel {

std::vector<std::string> sample_place(std::string_view name) {
  std::vector<std::string> components;
  std::string_view rest = name;
  while (!rest.empty()) {
    const std::size_t slash = std::min(rest.find('/'), rest.size());
    const std::string_view component = rest.substr(0, slash);
    rest.remove_prefix(std::min(slash + 1, rest.size()));
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      if (!components.empty()) components.pop_back();
      continue;
    }
    components.push_back(xml_safe_text(component));
  }
  return components;
}

}  // namespace tessel
