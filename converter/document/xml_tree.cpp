// Element tree operations: path lookups, searches and the Value and attribute setters builders use,
// all walking the tree through common/element_walk.h.
#include "document/xml_tree.h"

#include "common/element_walk.h"

namespace tessel {

// Looks up, edits and copies pugixml elements in place. Lookups hand back an empty Element when
// nothing matches, which callers must test; child_value does so before reading the attribute.
// find_path eats its path one segment at a time: "A/B" takes "A", moves begin to 2 and takes "B",
// while "A/" ends on an empty segment and so finds nothing. Names are copied into a std::string
// wherever pugixml takes them, because it needs null-terminated text and a string_view need not
// be.
Element find_path(Element element, std::string_view path) {
  Element current = element;
  std::size_t begin = 0;
  while (current) {
    const std::size_t end = path.find('/', begin);
    const std::string_view segment =
        path.substr(begin, end == std::string_view::npos ? path.size() - begin : end - begin);
    current = segment.empty() ? Element() : first_child_element(current, segment);
    if (end == std::string_view::npos) break;
    begin = end + 1;
  }
  return current;
}

// The visitor returns true to go on, so `element` itself is passed over even when it bears the
// name.
Element find_descendant(Element element, std::string_view name) {
  return walk_elements(element, [&](Element e) { return e == element || name != e.name(); });
}

std::optional<std::string> child_value(Element element, std::string_view path) {
  const Element found = find_path(element, path);
  if (!found) return std::nullopt;
  // Still nothing when the element exists without a Value attribute; Value="" gives an empty text
  // instead.
  return attribute(found, "Value");
}

void set_attribute(Element element, std::string_view name, const Value& value) {
  const std::string key(name);
  pugi::xml_attribute attr = element.attribute(key.c_str());
  if (!attr) attr = element.append_attribute(key.c_str());
  attr.set_value(value.text().c_str());
}

std::optional<std::string> attribute(Element element, std::string_view name) {
  const std::string key(name);
  const pugi::xml_attribute attr = element.attribute(key.c_str());
  if (!attr) return std::nullopt;
  return std::string(attr.value());
}

void set_float_events(Element element, std::string_view text) {
  const Value value{text};
  walk_elements(element, [&](Element e) {
    if (std::string_view(e.name()) == "FloatEvent") set_attribute(e, "Value", value);
    return true;
  });
}

namespace {

bool is_blank(std::string_view text) { return text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos; }

}  // namespace

void strip_blank_text(Element element) {
  walk_elements(element, [](Element current) {
    for (Element child = current.first_child(); child;) {
      // Taken before the removal, which frees `child` and its sibling link with it.
      const Element next = child.next_sibling();
      // Blank CDATA stays, since just plain text nodes are tested.
      if (child.type() == pugi::node_pcdata && is_blank(child.value())) current.remove_child(child);
      child = next;
    }
    return true;
  });
}

void clear_children(Element element) { element.remove_children(); }

Element append_copy(Element parent, Element child) { return parent.append_copy(child); }

Element insert_copy(Element parent, std::size_t index, Element child) {
  Element at = parent.first_child();
  // Counts every child node, text included. Index 0 stays on the first child; an index at or past
  // the end leaves `at` empty, which turns the insert into an append.
  for (std::size_t i = 0; i < index && at; ++i) at = at.next_sibling();
  return at ? parent.insert_copy_before(child, at) : parent.append_copy(child);
}

Element append_element(Element parent, std::string_view name,
                       std::initializer_list<std::pair<std::string_view, Value>> attributes) {
  Element element = parent.append_child(std::string(name).c_str());
  for (const auto& [key, value] : attributes) {
    // Appended without a lookup, so keys must be distinct: a repeated one would appear twice,
    // unlike with set_attribute.
    element.append_attribute(std::string(key).c_str()).set_value(value.text().c_str());
  }
  return element;
}

}  // namespace tessel
