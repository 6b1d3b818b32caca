// Pointee ids: which elements carry one, and patterns that renumber theirs on every copy.
#include "document/ids.h"

#include <string_view>

#include "common/element_walk.h"

namespace tessel {

bool is_pointee_bearing(Element element) {
  const std::string_view name = element.name();
  const bool named = (name.size() >= 6 && name.ends_with("Target")) || name == "Pointee" ||
                     (name.size() >= 17 && name.starts_with("ControllerTargets"));
  // The name alone is not enough: requiring an Id ensures that number() has an attribute to write.
  return named && element.attribute("Id");
}

NumberedPattern::NumberedPattern(Fragment pattern) : pattern_(std::move(pattern)) {
  walk_elements(pattern_.root(), [this](Element element) {
    if (is_pointee_bearing(element)) ids_.push_back(element.attribute("Id"));
    return true;
  });
}

void NumberedPattern::number(std::int64_t& next_pointee_id) const {
  // The handles point into the pattern's own tree, so even this const method changes it. With
  // three ids and a counter at 100, they become 100, 101 and 102, and the counter ends at 103.
  for (pugi::xml_attribute id : ids_) id.set_value(static_cast<long long>(next_pointee_id++));
}

Fragment NumberedPattern::copy(std::int64_t& next_pointee_id) const {
  // Numbering must come first, or the copy would carry the previous copy's ids.
  number(next_pointee_id);
  return Fragment::copy_beside(root());
}

Element NumberedPattern::insert_copy(Element parent, std::size_t index, std::int64_t& next_pointee_id) const {
  number(next_pointee_id);
  // The qualifier selects the free function; unqualified, the name would find this member.
  return tessel::insert_copy(parent, index, root());
}

}  // namespace tessel
