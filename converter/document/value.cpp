// Value texts: reals formatted the one way the set writes them.
#include "document/value.h"

#include <charconv>

namespace tessel {

std::string format_real(double value) {
  if (value == 0) return "0";  // also turns -0 into 0
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

Value::Value(double real) : text_(format_real(real)) {}

}  // namespace tessel
