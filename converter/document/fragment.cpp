// Fragments: copies set aside in their source's document or in one of their own, and their
// placing by move or copy.
#include "document/fragment.h"

#include <string_view>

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

Element Fragment::append_to(Element parent) {
  if (own_ || node_.root() != parent.root()) return parent.append_copy(node_);
  const Element placed = parent.append_move(node_);
  node_ = Element();  // placed: nothing is left to discard
  return placed;
}

Element append_fragment(Element parent, Fragment fragment) { return fragment.append_to(parent); }

}  // namespace tessel
