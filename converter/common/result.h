// Errors are values: every fallible operation returns its value or one line of error text.
#pragma once

#include <expected>
#include <string>

namespace tessel {

template <typename T>
using Result = std::expected<T, std::string>;

// Returns an error Result holding `text`.
inline std::unexpected<std::string> fail(std::string text) { return std::unexpected(std::move(text)); }

}  // namespace tessel
