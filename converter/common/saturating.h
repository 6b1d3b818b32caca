// Integer sums that hold at the int64 limits instead of overflowing: preset positions and lengths
// come from files and may be anything.
#pragma once

#include <cstdint>
#include <limits>

namespace tessel {

// Returns a + b, held at the int64 limits instead of overflowing.
inline std::int64_t saturating_add(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

// Returns a − b, held at the int64 limits instead of overflowing.
inline std::int64_t saturating_sub(std::int64_t a, std::int64_t b) {
  std::int64_t difference = 0;
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

}  // namespace tessel
