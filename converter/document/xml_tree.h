// The element tree a Live set is built in: pugixml nodes plus the few operations every builder
// uses on them (path lookups, Value setters, searches, copies).
//
// A path is element names separated by "/", relative to a given element. Each segment takes the
// first child element of that name; an empty segment matches nothing.
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>


namespace tessel {

using Element = pugi::xml_node;

// An element that belongs to no tree yet: a deep copy that a builder edits before it is placed.
// Builders take one by value, edit it and return it.
//
// A copy made beside its source stays in the source's document, set aside until it is placed:
// it shares the source's unchanged strings and moves into place without being copied again. A
// standalone copy has a document of its own.
class Fragment {
 public:
  Fragment() = default;
  Fragment(Fragment&& other) noexcept;
  Fragment& operator=(Fragment&& other) noexcept;
  Fragment(const Fragment&) = delete;
  Fragment& operator=(const Fragment&) = delete;
  ~Fragment();

  // Returns an independent deep copy of `source` in a document of its own.
  static Fragment copy_of(Element source);
  // Returns a deep copy of `source` set aside in the source's document, which must outlive it.
  static Fragment copy_beside(Element source);

  Element root() const { return node_; }
  explicit operator bool() const { return !node_.empty(); }

 private:
  friend Element insert_fragment(Element parent, std::size_t index, Fragment fragment);
  friend Element append_fragment(Element parent, Fragment fragment);
  // Puts the subtree into `parent` before `before` (at the end when empty); returns it.
  Element place(Element parent, Element before);
  // Drops the subtree unless it has been placed.
  void discard();

  std::unique_ptr<pugi::xml_document> own_;
  Element node_;
};

// Places `fragment` before child `index` of `parent` (at the end when index is past the last
// child), moving it when it lives in the same document and copying it otherwise; returns it.
Element insert_fragment(Element parent, std::size_t index, Fragment fragment);

// Places `fragment` after the children of `parent`; returns it.
Element append_fragment(Element parent, Fragment fragment);

// The text written into a Value attribute: texts unchanged, integers in decimal, reals as the
// shortest round-trip decimal without exponent. Flags go through Value::flag.
class Value {
 public:
  Value(std::string_view text) : text_(text) {}
  Value(const char* text) : text_(text) {}
  Value(const std::string& text) : text_(text) {}
  Value(double real);
  template <std::integral I>
    requires(!std::same_as<I, bool>)
  Value(I integer) : text_(std::to_string(integer)) {}
  Value(bool) = delete;

  // Returns "true" or "false".
  static Value flag(bool on) { return Value(on ? "true" : "false"); }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// Returns the shortest decimal text that reads back to `value`, never with an exponent and
// without a fraction when the value is whole ("120", "0.25", "0.0000001").
std::string format_real(double value);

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

// Returns the first child of `element` that is an element, or an empty element.
Element first_element(Element element);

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
