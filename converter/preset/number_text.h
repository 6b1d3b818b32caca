// Numbers in the preset's attribute texts: real-number text as the Blackbox writes it, and whole
// numbers read from it by truncation.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tessel {

// Returns the value of real-number text (sign, decimal with optional exponent, or inf /
// infinity / nan in any case, nothing before or after), or nothing when it is not one.
std::optional<double> parse_real(std::string_view text);

// Returns `real` truncated toward zero, saturating at the signed 64-bit range; NaN gives 0.
std::int64_t truncated(double real);

// Returns the trimmed `text` read as a real and truncated toward zero (saturating, NaN gives 0),
// or nothing when it is not real-number text.
std::optional<std::int64_t> whole_number(std::string_view text);

// Returns whole_number(text), or `fallback` when it is not a number.
std::int64_t int_value(std::string_view text, std::int64_t fallback);

}  // namespace tessel
