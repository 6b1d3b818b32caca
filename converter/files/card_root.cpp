// The parts of CardRoot the same on every system: its moves and the places names lead to.
#include <utility>

#include "files/card_root.h"

namespace tessel {

CardRoot::CardRoot(CardRoot&& other) noexcept
    : path_(std::move(other.path_)),
      handle_(std::exchange(other.handle_, -1)),
      final_path_(std::move(other.final_path_)) {}

CardRoot& CardRoot::operator=(CardRoot&& other) noexcept {
  std::swap(path_, other.path_);
  std::swap(handle_, other.handle_);
  std::swap(final_path_, other.final_path_);
  return *this;
}

std::optional<std::vector<std::string>> lexical_place(const std::vector<std::string>& components) {
  std::vector<std::string> place;
  for (const std::string& component : components) {
    if (component != "..") {
      place.push_back(component);
    } else if (place.empty()) {
      return std::nullopt;
    } else {
      place.pop_back();
    }
  }
  return place;
}

}  // namespace tessel
