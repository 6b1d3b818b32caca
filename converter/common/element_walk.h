// The one walk over the elements of a pugixml tree, and the first-child lookup built on the same
// rule: only element nodes count (text, comments and processing instructions, which pugixml also
// names, are passed over). The walk is iterative, so no document is too deep for it.
#pragma once

#include <string_view>

#include <pugixml.hpp>

namespace tessel {

// Calls `visit` on `root` (when it is an element) and on every element below it, in document
// order. `visit` returns true to go on and false to stop; the walk returns the element it stopped
// at, or an empty node. `visit` may remove children of the element it is given that are not
// elements: the walk descends only after the call.
template <typename Visit>
pugi::xml_node walk_elements(pugi::xml_node root, Visit&& visit) {
  pugi::xml_node node = root;
  while (node) {
    if (node.type() == pugi::node_element && !visit(node)) return node;
    pugi::xml_node next = node.first_child();
    if (!next) {
      while (node != root && !node.next_sibling()) node = node.parent();
      next = node == root ? pugi::xml_node() : node.next_sibling();
    }
    node = next;
  }
  return {};
}

// Returns the first child element of `node`, or an empty node.
inline pugi::xml_node first_child_element(pugi::xml_node node) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element) return child;
  return {};
}

// Returns the first child element of `node` named exactly `name`, or an empty node.
inline pugi::xml_node first_child_element(pugi::xml_node node, std::string_view name) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element && name == child.name()) return child;
  return {};
}

}  // namespace tessel
