// UTF-8 text: checking it, and repairing invalid sequences with U+FFFD, from bytes or from UTF-16.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tessel {

// U+FFFD, which stands in for what cannot be shown or stored.
inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// Returns the byte length of the valid UTF-8 sequence that starts the non-empty `text`, or 0
// when it starts with an invalid one.
std::size_t utf8_sequence_length(std::string_view text);

// Returns the number of bytes at the start of the non-empty `text` that one U+FFFD replaces: the
// valid sequence there, or the longest start of a sequence that broke off (at least 1 byte).
std::size_t utf8_replaced_length(std::string_view text);

// Returns `bytes` with every invalid UTF-8 sequence replaced by U+FFFD.
std::string lossy_utf8(std::string_view bytes);

// Returns UTF-16 `units` as UTF-8, every unpaired surrogate replaced by U+FFFD.
std::string lossy_utf8(std::u16string_view units);

// Returns true when `bytes` is valid UTF-8.
bool is_valid_utf8(std::string_view bytes);

}  // namespace tessel
