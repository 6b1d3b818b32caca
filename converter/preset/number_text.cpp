// Reading real-number text: the common whole numbers without the general parser, the words inf,
// infinity and nan, and decimals through fast_float; whole numbers by saturating truncation.
#include "preset/number_text.h"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <system_error>

#include "common/ascii.h"
#include "preset/white_space.h"

namespace tessel {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Returns the value of `text` when it is 1 to 15 digits alone, which a double holds exactly: the
// common case, read without the general parser.
std::optional<double> small_whole_number(std::string_view text) {
  if (text.empty() || text.size() > 15) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (!is_digit(c)) return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return static_cast<double>(value);
}

// Returns true when `text` is a decimal number without sign: digits with an optional point and
// fraction (at least one digit in all), then an optional exponent with at least one digit.
bool is_unsigned_decimal(std::string_view text) {
  std::size_t i = 0, digits = 0;
  while (i < text.size() && is_digit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && is_digit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t exponent_start = i;
    while (i < text.size() && is_digit(text[i])) ++i;
    if (i == exponent_start) return false;
  }
  return i == text.size();
}

// Returns true when a decimal number too large or too small for a double overflows (rather
// than underflows): its leading digit sits at a positive decimal position.
bool decimal_overflows(std::string_view text) {
  const std::size_t exponent_at = text.find_first_of("eE");
  const std::string_view mantissa = text.substr(0, exponent_at);
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first = mantissa.find_first_of("123456789");
  // Position of the leading non-zero digit: 1 for units, 0 for tenths, -1 for hundredths …
  const std::int64_t position =
      first < point ? static_cast<std::int64_t>(point - first) : -static_cast<std::int64_t>(first - point - 1);
  std::int64_t exponent = 0;
  if (exponent_at != std::string_view::npos) {
    std::string_view digits = text.substr(exponent_at + 1);
    const bool negative = digits.starts_with('-');
    if (digits.starts_with('+') || negative) digits.remove_prefix(1);
    for (char c : digits) exponent = std::min<std::int64_t>(exponent * 10 + (c - '0'), 1'000'000'000);
    if (negative) exponent = -exponent;
  }
  return position + exponent > 0;
}

}  // namespace

std::optional<double> parse_real(std::string_view text) {
  bool negative = false;
  if (text.starts_with('+') || text.starts_with('-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const double sign = negative ? -1.0 : 1.0;
  if (const std::optional<double> whole = small_whole_number(text)) return sign * *whole;
  if (equals_ignoring_ascii_case(text, "inf") || equals_ignoring_ascii_case(text, "infinity"))
    return sign * std::numeric_limits<double>::infinity();
  if (equals_ignoring_ascii_case(text, "nan")) return sign * std::numeric_limits<double>::quiet_NaN();
  if (!is_unsigned_decimal(text)) return std::nullopt;
  double value = 0;
  const auto [end, error] = fast_float::from_chars(text.data(), text.data() + text.size(), value);
  // Some fast_float releases give infinity or zero for a number out of range, others report it.
  if (error == std::errc::result_out_of_range)
    value = decimal_overflows(text) ? std::numeric_limits<double>::infinity() : 0.0;
  else if (error != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return sign * value;
}

std::int64_t truncated(double real) {
  constexpr double kTwoTo63 = 9223372036854775808.0;
  if (std::isnan(real)) return 0;
  if (real >= kTwoTo63) return std::numeric_limits<std::int64_t>::max();
  if (real < -kTwoTo63) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(real);
}

std::optional<std::int64_t> whole_number(std::string_view text) {
  const std::optional<double> real = parse_real(trim_white_space(text));
  if (!real) return std::nullopt;
  return truncated(*real);
}

std::int64_t int_value(std::string_view text, std::int64_t fallback) { return whole_number(text).value_or(fallback); }

}  // namespace tessel
