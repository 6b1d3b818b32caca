// Where a pad sits: its index in the grid (row × 4 + column) and the label musicians know it by.
#pragma once

#include <cstdint>
#include <string>

namespace tessel {

// row × 4 + column, wrapping on overflow.
using PadIndex = std::int64_t;

// Returns row × 4 + column with two's-complement wrapping.
PadIndex pad_index(std::int64_t row, std::int64_t column);

// Returns the label of a pad index: "A1" … "D4", "?" for rows outside the grid.
std::string pad_label(PadIndex index);

}  // namespace tessel
