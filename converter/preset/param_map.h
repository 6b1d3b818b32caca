// The settings of one preset element: attribute name → attribute text.
//
// An element has a few dozen attributes at most, and a preset has thousands of elements (every
// note of every sequence is one), so the entries live in one sorted array: one allocation per
// element instead of one per entry, lookups by binary search on a string_view without building a
// key, and nothing to hash.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessel {

class ParamMap {
 public:
  using Entry = std::pair<std::string, std::string>;
  using const_iterator = std::vector<Entry>::const_iterator;

  ParamMap() = default;
  // Takes the entries in document order; of several with one name the last one counts.
  explicit ParamMap(std::vector<Entry> entries);
  ParamMap(std::initializer_list<Entry> entries) : ParamMap(std::vector<Entry>(entries)) {}

  // Returns the entry named `name`, or end().
  const_iterator find(std::string_view name) const;
  // Returns whether an entry is named `name`.
  bool contains(std::string_view name) const { return find(name) != end(); }
  // Returns the text stored under `name`, adding an empty one when there is none.
  std::string& operator[](std::string_view name);
  // Adds `name` → `text` unless an entry has that name; returns whether it was added.
  bool emplace(std::string_view name, std::string_view text);

  // The entries in ascending name order.
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  friend bool operator==(const ParamMap&, const ParamMap&) = default;

 private:
  // Returns the first entry whose name is not below `name`.
  std::vector<Entry>::iterator lower_bound(std::string_view name);

  std::vector<Entry> entries_;  // ascending names, each once
};

}  // namespace tessel
