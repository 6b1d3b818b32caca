// Pointee ids: every automatable or modulatable object of a set carries an Id that must be
// unique in the whole set and below NextPointeeId. One counter per build hands out fresh ones.
#pragma once

#include <cstdint>

#include "document/xml_tree.h"

namespace tessel {

// Returns true for an element with an Id whose name ends in "Target" (6+ characters), is
// "Pointee", or begins with "ControllerTargets" (17+ characters).
bool is_pointee_bearing(Element element);

// Gives every pointee-bearing element at or below `element` the next id, in document order.
void renumber_ids(Element element, std::int64_t& next_pointee_id);

}  // namespace tessel
