// The text of a Value attribute: texts as they are, integers in decimal, reals as the shortest
// round-trip decimal without exponent, flags as "true" or "false".
#pragma once

#include <concepts>
#include <string>
#include <string_view>

namespace tessel {

// The text written into a Value attribute: texts unchanged, integers in decimal, reals as the
// shortest round-trip decimal without exponent. Flags go through Value::flag.
class Value {
 public:
  Value(std::string_view text) : text_(text) {}
  Value(const char* text) : text_(text) {}
  Value(const std::string& text) : text_(text) {}
  Value(double real);
  template <std::integral I>
  requires(!std::same_as<I, bool>) Value(I integer) : text_(std::to_string(integer)) {}
  Value(bool) = delete;

  // Returns "true" or "false".
  static Value flag(bool on) { return Value(on ? "true" : "false"); }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// Returns the shortest decimal text that reads back to `value`, never with an exponent and
// without a fraction when the value is whole ("120", "0.25", "0.0000001").
std::string format_real(double value);

}  // namespace tessel
