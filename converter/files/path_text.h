// The one conversion between UTF-8 text and paths: every text that becomes a path and every path
// shown as text goes through it, so names outside ASCII are the same on every system.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tessel {

// Returns the path's text as shown to people, in UTF-8 with invalid sequences replaced by U+FFFD:
// the native bytes on POSIX, the UTF-16 text with "\" separators on Windows.
std::string path_text(const std::filesystem::path& path);

// Returns the path that UTF-8 `text` names: its bytes as they are where paths are bytes, the
// UTF-16 form (invalid sequences replaced by U+FFFD) where paths are wide.
std::filesystem::path path_from_utf8(std::string_view text);

}  // namespace tessel
