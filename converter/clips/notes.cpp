// The order of a clip's notes by key, then by start within each key.
#include "clips/notes.h"

#include <algorithm>
#include <compare>
#include <numeric>

namespace tessel {

std::vector<std::size_t> notes_by_key(const std::vector<Note>& notes) {
  std::vector<std::size_t> order(notes.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&notes](std::size_t a, std::size_t b) {
    if (notes[a].pitch != notes[b].pitch) return notes[a].pitch < notes[b].pitch;
    return std::strong_order(notes[a].start, notes[b].start) < 0;
  });
  return order;
}

}  // namespace tessel
