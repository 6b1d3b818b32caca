// Control characters made visible and column widths, from utf8proc's character tables.
#include "common/terminal_text.h"

#include <utf8proc.h>

#include "common/utf8.h"

namespace tessel {
namespace {

// Calls `each(code_point, bytes)` for every character of the valid UTF-8 `text`.
template <typename Each>
void for_each_character(std::string_view text, Each each) {
  for (std::size_t at = 0; at < text.size();) {
    utf8proc_int32_t point = 0;
    const utf8proc_ssize_t length = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + at),
                                                     static_cast<utf8proc_ssize_t>(text.size() - at), &point);
    // utf8proc_iterate returns a negative error for bytes it cannot decode; stepping one byte then
    // keeps the walk moving.
    const std::size_t bytes = length > 0 ? static_cast<std::size_t>(length) : 1;
    // A callback that returns false ends the walk, as cut_to_columns does at its limit.
    if (!each(point, text.substr(at, bytes))) return;
    at += bytes;
  }
}

bool is_control(utf8proc_int32_t point) { return point < 0x20 || (point >= 0x7F && point < 0xA0); }

std::size_t columns_of_character(utf8proc_int32_t point) {
  const int width = utf8proc_charwidth(point);
  return width > 0 ? static_cast<std::size_t>(width) : 0;
}

}  // namespace

std::string visible_line(std::string_view text) {
  // Repairs first, so that the walk meets whole characters and a broken sequence shows as U+FFFD,
  // not as "?".
  const std::string valid = lossy_utf8(text);
  std::string shown;
  shown.reserve(valid.size());
  for_each_character(valid, [&](utf8proc_int32_t point, std::string_view bytes) {
    shown += is_control(point) ? std::string_view("?") : bytes;
    return true;
  });
  return shown;
}

std::string visible_lines(std::string_view text) {
  std::string shown;
  for (std::size_t start = 0; start <= text.size();) {
    // Without a further line break find returns npos, which min turns into the end of the text.
    // "a\n" gives "a", a break and an empty last line, so a trailing break survives.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    shown += visible_line(text.substr(start, end - start));
    if (end == text.size()) break;
    shown += '\n';
    start = end + 1;
  }
  return shown;
}

std::size_t columns_of(std::string_view text) {
  std::size_t columns = 0;
  for_each_character(text, [&](utf8proc_int32_t point, std::string_view) {
    columns += columns_of_character(point);
    return true;
  });
  return columns;
}

std::string cut_to_columns(std::string_view text, std::size_t columns) {
  std::size_t used = 0;
  std::size_t kept = 0;
  for_each_character(text, [&](utf8proc_int32_t point, std::string_view bytes) {
    used += columns_of_character(point);
    // Tested before the bytes are counted, so a character that would cross the limit is left out
    // whole: of two double-width characters in 3 columns, the second brings the sum to 4 and only
    // the first is kept. A zero-width mark after a full line still fits.
    if (used > columns) return false;
    kept += bytes.size();
    return true;
  });
  return std::string(text.substr(0, kept));
}

}  // namespace tessel
