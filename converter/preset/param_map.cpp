#include "preset/param_map.h"

#include <algorithm>

namespace tessel {

namespace {

std::string_view name_of(const ParamMap::Entry& entry) { return entry.first; }

// Sorts by name, keeping the document order of equal names. An ordinary element's few entries
// are sorted in place by insertion, without the buffer a merge sort allocates.
void sort_by_name(std::vector<ParamMap::Entry>& entries) {
  constexpr std::size_t kFew = 32;
  if (entries.size() > kFew) {
    std::ranges::stable_sort(entries, {}, name_of);
    return;
  }
  for (auto next = entries.begin(); next != entries.end(); ++next) {
    const auto place = std::upper_bound(entries.begin(), next, *next,
                                        [](const auto& a, const auto& b) { return a.first < b.first; });
    std::rotate(place, next, next + 1);
  }
}

}  // namespace

ParamMap::ParamMap(std::vector<Entry> entries) : entries_(std::move(entries)) {
  sort_by_name(entries_);
  // Of each run of equal names, the last (the latest in the document) moves to the run's place.
  auto kept = entries_.begin();
  for (auto run = entries_.begin(); run != entries_.end();) {
    auto last = run;
    while (last + 1 != entries_.end() && (last + 1)->first == run->first) ++last;
    if (kept != last) *kept = std::move(*last);
    ++kept;
    run = last + 1;
  }
  entries_.erase(kept, entries_.end());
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
