// The element tree a Live set is built in: pugixml nodes plus the few operations every builder
// uses on them (path lookups, Value setters, searches, copies).
//
// A path is element names separated by "/", relative to a given element. Each segment takes the
// first child element of that name; an empty segment matches nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "document/fragment.h"
#include "document/value.h"

namespace tessel {

// Returns the element at `path` below `element`, or an empty element.
Element find_path(Element element, std::string_view path);

// Returns the first element named `name` below `element` (depth-first, not `element` itself).
Element find_descendant(Element element, std::string_view name);

// Returns the Value attribute text of the element at `path`, or nothing.
std::optional<std::string> child_value(Element element, std::string_view path);

// Sets an attribute, keeping its position when it exists and appending it otherwise.
void set_attribute(Element element, std::string_view name, const Value& value);

// Returns the attribute text, or nothing when the element has no such attribute.
std::optional<std::string> attribute(Element element, std::string_view name);

// Sets the Value of every FloatEvent at or below `element` to `text`.
void set_float_events(Element element, std::string_view text);

// Removes every text node that is blank after trimming, at every depth.
void strip_blank_text(Element element);

// Removes all children of `element`.
void clear_children(Element element);

// Appends a deep copy of `child` to `parent` and returns the copy.
Element append_copy(Element parent, Element child);

// Inserts a deep copy of `child` before position `index` (at most the child count); returns it.
Element insert_copy(Element parent, std::size_t index, Element child);

// Appends a new element with the given attributes, in order, and returns it.
Element append_element(Element parent, std::string_view name,
                       std::initializer_list<std::pair<std::string_view, Value>> attributes = {});

}  // namespace tessel
