#include "document/ids.h"

#include <string_view>

namespace tessel {

bool is_pointee_bearing(Element element) {
  const std::string_view name = element.name();
  const bool named = (name.size() >= 6 && name.ends_with("Target")) || name == "Pointee" ||
                     (name.size() >= 17 && name.starts_with("ControllerTargets"));
  return named && element.attribute("Id");
}

NumberedPattern::NumberedPattern(Fragment pattern) : pattern_(std::move(pattern)) {
  // Iterative pre-order walk: document order, and no recursion however deep the pattern.
  const Element root = pattern_.root();
  Element node = root;
  while (node) {
    if (node.type() == pugi::node_element && is_pointee_bearing(node)) ids_.push_back(node.attribute("Id"));
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node != root && !node.next_sibling()) node = node.parent();
    node = node == root ? Element() : node.next_sibling();
  }
}

void NumberedPattern::number(std::int64_t& next_pointee_id) const {
  for (pugi::xml_attribute id : ids_) id.set_value(static_cast<long long>(next_pointee_id++));
}

Fragment NumberedPattern::copy(std::int64_t& next_pointee_id) const {
  number(next_pointee_id);
  return Fragment::copy_beside(root());
}

Element NumberedPattern::insert_copy(Element parent, std::size_t index, std::int64_t& next_pointee_id) const {
  number(next_pointee_id);
  return tessel::insert_copy(parent, index, root());
}

}  // namespace tessel
