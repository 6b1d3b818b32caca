// The characters XML 1.0 allows in a document, and text made fit to be written into one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tessel {

// Returns the byte length of the character that starts the non-empty `text` when XML 1.0 allows
// it, or 0 for invalid UTF-8, a control character other than tab, LF and CR, U+FFFE or U+FFFF.
std::size_t xml_char_length(std::string_view text);

// Returns the number of bytes at the start of `text` that one U+FFFD replaces when
// xml_char_length is 0.
std::size_t xml_forbidden_length(std::string_view text);

// Returns `text` with every invalid UTF-8 sequence and every character XML 1.0 forbids replaced
// by U+FFFD.
std::string xml_safe_text(std::string_view text);

}  // namespace tessel
