#include "document/ids.h"

#include <string_view>

namespace tessel {

bool is_pointee_bearing(Element element) {
  const std::string_view name = element.name();
  const bool named = (name.size() >= 6 && name.ends_with("Target")) || name == "Pointee" ||
                     (name.size() >= 17 && name.starts_with("ControllerTargets"));
  return named && element.attribute("Id");
}

void renumber_ids(Element element, std::int64_t& next_pointee_id) {
  if (element.type() != pugi::node_element) return;
  if (is_pointee_bearing(element)) {
    element.attribute("Id").set_value(static_cast<long long>(next_pointee_id));
    ++next_pointee_id;
  }
  for (Element child = element.first_child(); child; child = child.next_sibling()) {
    renumber_ids(child, next_pointee_id);
  }
}

}  // namespace tessel
