// Fragments: deep copies of template elements that a builder edits before placing them in the
// set, owning their copy until it is placed.
#pragma once

#include <cstddef>
#include <memory>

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
  friend Element append_fragment(Element parent, Fragment fragment);
  // Puts the subtree after the children of `parent`; returns it.
  Element append_to(Element parent);
  // Drops the subtree unless it has been placed.
  void discard();

  std::unique_ptr<pugi::xml_document> own_;
  Element node_;
};

// Places `fragment` after the children of `parent`, moving it when it lives in the same document
// and copying it otherwise; returns it.
Element append_fragment(Element parent, Fragment fragment);

}  // namespace tessel
