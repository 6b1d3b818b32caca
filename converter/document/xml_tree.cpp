#include "document/xml_tree.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace tessel {

namespace {

// Fragments copied beside their source wait under this element at the top of the document, after
// the document element; writing a set only ever writes the document element.
constexpr const char* kAsideName = "TesselFragmentsAside";

Element aside_holder(Element any) {
  Element document = any.root();
  Element holder = document.child(kAsideName);
  return holder ? holder : document.append_child(kAsideName);
}

}  // namespace

Fragment::Fragment(Fragment&& other) noexcept : own_(std::move(other.own_)), node_(other.node_) {
  other.node_ = Element();
}

Fragment& Fragment::operator=(Fragment&& other) noexcept {
  if (this != &other) {
    discard();
    own_ = std::move(other.own_);
    node_ = other.node_;
    other.node_ = Element();
  }
  return *this;
}

Fragment::~Fragment() { discard(); }

void Fragment::discard() {
  if (!own_ && node_ && std::string_view(node_.parent().name()) == kAsideName) node_.parent().remove_child(node_);
  node_ = Element();
  own_.reset();
}

Fragment Fragment::copy_of(Element source) {
  Fragment fragment;
  fragment.own_ = std::make_unique<pugi::xml_document>();
  if (source) fragment.node_ = fragment.own_->append_copy(source);
  return fragment;
}

Fragment Fragment::copy_beside(Element source) {
  Fragment fragment;
  if (source) fragment.node_ = aside_holder(source).append_copy(source);
  return fragment;
}

Element Fragment::place(Element parent, Element before) {
  const bool same_document = !own_ && node_.root() == parent.root();
  Element placed;
  if (same_document) {
    placed = before ? parent.insert_move_before(node_, before) : parent.append_move(node_);
    node_ = Element();  // placed: nothing is left to discard
  } else {
    placed = before ? parent.insert_copy_before(node_, before) : parent.append_copy(node_);
  }
  return placed;
}

Element insert_fragment(Element parent, std::size_t index, Fragment fragment) {
  Element before = parent.first_child();
  for (std::size_t i = 0; i < index && before; ++i) before = before.next_sibling();
  return fragment.place(parent, before);
}

Element append_fragment(Element parent, Fragment fragment) { return fragment.place(parent, Element()); }

std::string format_real(double value) {
  if (value == 0) return "0";  // also turns -0 into 0
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

Value::Value(double real) : text_(format_real(real)) {}

namespace {

// Returns the first child element of `element` named exactly `name`.
Element first_child_named(Element element, std::string_view name) {
  for (Element child = element.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element && name == child.name()) return child;
  }
  return {};
}

}  // namespace

Element find_path(Element element, std::string_view path) {
  Element current = element;
  std::size_t begin = 0;
  while (current) {
    const std::size_t end = path.find('/', begin);
    const std::string_view segment = path.substr(begin, end == std::string_view::npos ? path.size() - begin : end - begin);
    current = segment.empty() ? Element() : first_child_named(current, segment);
    if (end == std::string_view::npos) break;
    begin = end + 1;
  }
  return current;
}

Element find_descendant(Element element, std::string_view name) {
  // Iterative pre-order walk, so deep documents cannot exhaust the stack.
  Element node = element.first_child();
  while (node) {
    if (node.type() == pugi::node_element && name == node.name()) return node;
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node && node != element && !node.next_sibling()) node = node.parent();
    if (!node || node == element) break;
    node = node.next_sibling();
  }
  return {};
}

std::optional<std::string> child_value(Element element, std::string_view path) {
  const Element found = find_path(element, path);
  if (!found) return std::nullopt;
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
  const std::string value(text);
  if (std::string_view(element.name()) == "FloatEvent") set_attribute(element, "Value", value);
  std::vector<Element> pending{element};
  while (!pending.empty()) {
    Element current = pending.back();
    pending.pop_back();
    for (Element child = current.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element) continue;
      if (std::string_view(child.name()) == "FloatEvent") set_attribute(child, "Value", value);
      pending.push_back(child);
    }
  }
}

namespace {

bool is_blank(std::string_view text) {
  return text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos;
}

}  // namespace

void strip_blank_text(Element element) {
  std::vector<Element> pending{element};
  while (!pending.empty()) {
    Element current = pending.back();
    pending.pop_back();
    for (Element child = current.first_child(); child;) {
      const Element next = child.next_sibling();
      if (child.type() == pugi::node_pcdata && is_blank(child.value())) {
        current.remove_child(child);
      } else if (child.type() == pugi::node_element) {
        pending.push_back(child);
      }
      child = next;
    }
  }
}

Element first_element(Element element) {
  for (Element child = element.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element) return child;
  }
  return {};
}

void clear_children(Element element) { element.remove_children(); }

Element append_copy(Element parent, Element child) { return parent.append_copy(child); }

Element insert_copy(Element parent, std::size_t index, Element child) {
  Element at = parent.first_child();
  for (std::size_t i = 0; i < index && at; ++i) at = at.next_sibling();
  return at ? parent.insert_copy_before(child, at) : parent.append_copy(child);
}

Element append_element(Element parent, std::string_view name,
                       std::initializer_list<std::pair<std::string_view, Value>> attributes) {
  Element element = parent.append_child(std::string(name).c_str());
  for (const auto& [key, value] : attributes) {
    element.append_attribute(std::string(key).c_str()).set_value(value.text().c_str());
  }
  return element;
}

}  // namespace tessel
