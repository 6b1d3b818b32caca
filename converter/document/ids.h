// Pointee ids: every automatable or modulatable object of a set carries an Id that must be
// unique in the whole set and below NextPointeeId. One counter per build hands out fresh ones.
//
// A pattern copied into a set many times (a track, a device, a clip) finds its pointee-bearing
// elements once. Each copy is then numbered on the pattern just before it is made, so it carries
// the ids a walk over the copy would give it, in document order, without that walk.
#pragma once

#include <cstdint>
#include <vector>

#include "document/xml_tree.h"

namespace tessel {

// Returns true for an element with an Id whose name ends in "Target" (6+ characters), is
// "Pointee", or begins with "ControllerTargets" (17+ characters).
bool is_pointee_bearing(Element element);

// A pattern whose every copy takes the next pointee ids of the build. Builders may edit a copy,
// but add no pointee-bearing elements to it: those would keep the ids they were copied with.
class NumberedPattern {
 public:
  NumberedPattern() = default;
  explicit NumberedPattern(Fragment pattern);

  Element root() const { return pattern_.root(); }
  // Returns the number of pointee-bearing elements in the pattern.
  std::size_t id_count() const { return ids_.size(); }

  // Returns a copy set aside beside the pattern, numbered from `next_pointee_id` on.
  Fragment copy(std::int64_t& next_pointee_id) const;
  // Inserts a copy numbered from `next_pointee_id` on before child `index` of `parent` (at the
  // end when index is past the last child); returns it.
  Element insert_copy(Element parent, std::size_t index, std::int64_t& next_pointee_id) const;

 private:
  // Gives the pattern's pointee-bearing elements the next ids, in document order.
  void number(std::int64_t& next_pointee_id) const;

  Fragment pattern_;
  std::vector<pugi::xml_attribute> ids_;
};

}  // namespace tessel
