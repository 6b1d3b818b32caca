// The parts of CardRoot the same on every system: its moves and the reading of names.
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

std::vector<std::string> card_name_components(std::string_view name) {
  std::vector<std::string> components;
  while (!name.empty()) {
    const std::size_t slash = std::min(name.find('/'), name.size());
    const std::string_view component = name.substr(0, slash);
    name.remove_prefix(std::min(slash + 1, name.size()));
    if (!component.empty() && component != ".") components.emplace_back(component);
  }
  return components;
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

std::string joined_place(const std::vector<std::string>& components) {
  std::string text;
  for (const std::string& component : components) text += (text.empty() ? "" : "/") + component;
  return text;
}

}  // namespace tessel
