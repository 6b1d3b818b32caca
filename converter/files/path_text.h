// The one conversion between UTF-8 text and paths: every text that becomes a path and every path
// shown as text goes through it, so names outside ASCII are the same on every system.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessel {

// Returns the path's text as shown to people, in UTF-8 with invalid sequences replaced by U+FFFD:
// the native bytes on POSIX, the UTF-16 text with "\" separators on Windows.
std::string path_text(const std::filesystem::path& path);

// Returns the path that UTF-8 `text` names: its bytes as they are where paths are bytes, the
// UTF-16 form (invalid sequences replaced by U+FFFD) where paths are wide.
std::filesystem::path path_from_utf8(std::string_view text);

// Places: where a file lies below a folder, as "/"-separated UTF-8 text, the form records and
// sample names hold on every system.

// Returns the components of the place `text`: split at "/", without empty and "." components;
// ".." kept.
std::vector<std::string> place_components(std::string_view text);

// Returns `components` joined by "/".
std::string place_text(std::span<const std::string> components);

// Returns the place of `folder` below `root`, which is the folder itself or one above it: empty
// for the root itself.
std::string place_below(const std::filesystem::path& folder, const std::filesystem::path& root);

}  // namespace tessel
