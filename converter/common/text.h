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

// Returns the path's native text as UTF-8, invalid sequences replaced by U+FFFD.
std::string path_text(const std::filesystem::path& path);

// Returns true when `bytes` is valid UTF-8.
bool is_valid_utf8(std::string_view bytes);

}  // namespace tessel
