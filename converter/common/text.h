// Text helpers shared by the whole converter: system error texts and lossy UTF-8 of paths.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace tessel {

// Returns the operating system's description of `errnum` followed by " (os error N)".
std::string system_error_text(int errnum);

// Returns system_error_text for the error code's value.
std::string system_error_text(const std::error_code& ec);

// Returns `bytes` with every invalid UTF-8 sequence replaced by U+FFFD.
std::string lossy_utf8(std::string_view bytes);

// Returns UTF-16 `units` as UTF-8, every unpaired surrogate replaced by U+FFFD.
std::string lossy_utf8(std::u16string_view units);

// Returns the path's text as shown to people, in UTF-8 with invalid sequences replaced by U+FFFD:
// the native bytes on POSIX, the UTF-16 text with "\" separators on Windows.
std::string path_text(const std::filesystem::path& path);

// Returns the path that UTF-8 `text` names: its bytes as they are where paths are bytes, the
// UTF-16 form (invalid sequences replaced by U+FFFD) where paths are wide.
std::filesystem::path path_from_utf8(std::string_view text);

// Returns true when `bytes` is valid UTF-8.
bool is_valid_utf8(std::string_view bytes);

// U+FFFD, which stands in for what cannot be shown or stored.
inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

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
