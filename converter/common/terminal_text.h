// Text as a terminal shows it: names from a card made harmless to print (a control character in
// a folder name must not move the cursor, clear the screen or retitle the window), and widths
// counted in the terminal's columns, where a CJK character takes two and a combining mark none.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tessel {

// Returns the UTF-8 `text` with every control character (C0, DEL and C1, line breaks included)
// shown as "?", as `ls` does on a terminal; invalid UTF-8 becomes U+FFFD.
std::string visible_line(std::string_view text);

// Returns `text` as visible_line does, line by line: its line breaks stay line breaks.
std::string visible_lines(std::string_view text);

// Returns the number of terminal columns the visible UTF-8 `text` takes.
std::size_t columns_of(std::string_view text);

// Returns the longest start of the visible UTF-8 `text` that fits in `columns`, never cutting a
// character.
std::string cut_to_columns(std::string_view text, std::size_t columns);

}  // namespace tessel
