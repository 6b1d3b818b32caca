// ASCII letter case, the same in every C locale: how names are compared where a file system or
// a preset's values ignore the case of letters.
#pragma once

#include <algorithm>
#include <string_view>

namespace tessel {

// Returns `c` with an ASCII capital made small; every other byte as it is.
constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Returns true when `a` and `b` differ at most in the case of ASCII letters.
constexpr bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

// Returns true when `text` starts with `prefix`, ignoring the case of ASCII letters.
constexpr bool starts_with_ignoring_ascii_case(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equals_ignoring_ascii_case(text.substr(0, prefix.size()), prefix);
}

}  // namespace tessel
