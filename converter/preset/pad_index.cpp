// Pad indexes from grid positions, and their labels.
#include "preset/pad_index.h"

namespace tessel {

PadIndex pad_index(std::int64_t row, std::int64_t column) {
  // Unsigned arithmetic wraps, where signed overflow would be undefined. Row 2, column 1 gives 9,
  // which pad_label turns into "C2".
  const std::uint64_t wrapped = static_cast<std::uint64_t>(row) * 4u + static_cast<std::uint64_t>(column);
  return static_cast<PadIndex>(wrapped);
}

std::string pad_label(PadIndex index) {
  const PadIndex row = index / 4;
  const PadIndex column = index % 4;
  std::string label(1, row >= 0 && row <= 3 ? "ABCD"[row] : '?');
  label += std::to_string(column + 1);
  return label;
}

}  // namespace tessel
