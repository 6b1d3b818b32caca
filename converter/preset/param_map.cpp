// A preset element's settings as one sorted array of name and text: building and looking up.
#include "preset/param_map.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace tessel {

namespace {

std::string_view name_of(const ParamMap::Entry& entry) { return entry.first; }

// Returns the positions of `entries` in ascending name order, equal names in document order.
// Positions are sorted rather than entries, which would move two strings at every step; an
// ordinary element's few positions are sorted by insertion, without a merge sort's buffer.
std::vector<std::uint32_t> name_order(const std::vector<ParamMap::Entry>& entries) {
  std::vector<std::uint32_t> order(entries.size());
  std::iota(order.begin(), order.end(), std::uint32_t{0});
  const auto by_name = [&](std::uint32_t a, std::uint32_t b) { return entries[a].first < entries[b].first; };
  constexpr std::size_t kFew = 32;
  if (order.size() > kFew) {
    std::ranges::stable_sort(order, by_name);
    return order;
  }
  for (std::size_t next = 1; next < order.size(); ++next) {
    const std::uint32_t moving = order[next];
    std::size_t place = next;
    for (; place > 0 && by_name(moving, order[place - 1]); --place) order[place] = order[place - 1];
    order[place] = moving;
  }
  return order;
}

}  // namespace

ParamMap::ParamMap(std::vector<Entry> entries) {
  const std::vector<std::uint32_t> order = name_order(entries);
  entries_.reserve(entries.size());
  // Of each run of equal names only the last (the latest in the document) is kept.
  for (std::size_t k = 0; k < order.size(); ++k) {
    const bool last_of_run = k + 1 == order.size() || entries[order[k + 1]].first != entries[order[k]].first;
    if (last_of_run) entries_.push_back(std::move(entries[order[k]]));
  }
}

std::vector<ParamMap::Entry>::iterator ParamMap::lower_bound(std::string_view name) {
  return std::ranges::lower_bound(entries_, name, {}, name_of);
}

ParamMap::const_iterator ParamMap::find(std::string_view name) const {
  const auto it = std::ranges::lower_bound(entries_, name, {}, name_of);
  return it != entries_.end() && it->first == name ? it : entries_.end();
}

std::string& ParamMap::operator[](std::string_view name) {
  auto it = lower_bound(name);
  if (it == entries_.end() || it->first != name) it = entries_.emplace(it, std::string(name), std::string());
  return it->second;
}

bool ParamMap::emplace(std::string_view name, std::string_view text) {
  auto it = lower_bound(name);
  if (it != entries_.end() && it->first == name) return false;
  entries_.emplace(it, std::string(name), std::string(text));
  return true;
}

}  // namespace tessel
