// Trimming Unicode White_Space (every character of the property, UTF-8 encoded) off a text.
#include "preset/white_space.h"

#include <array>

namespace tessel {
namespace {

// Every Unicode White_Space character, UTF-8 encoded.
constexpr std::array<std::string_view, 25> kWhiteSpace = {
    "\t",     "\n",     "\v",     "\f",     "\r",     " ",      "\u0085", "\u00A0", "\u1680",
    "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006", "\u2007", "\u2008",
    "\u2009", "\u200A", "\u2028", "\u2029", "\u202F", "\u205F", "\u3000"};

bool is_ascii_space(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Returns the length of the white space character `text` starts with, or 0.
std::size_t leading_space(std::string_view text) {
  if (text.empty()) return 0;
  // Almost every value starts with a digit: only ASCII blanks and a few UTF-8 lead bytes can
  // begin white space, so the table is searched for those alone.
  const unsigned char first = static_cast<unsigned char>(text.front());
  if (first < 0x80) return is_ascii_space(first) ? 1 : 0;
  for (std::string_view space : kWhiteSpace)
    if (text.starts_with(space)) return space.size();
  return 0;
}

// Returns the length of the white space character `text` ends with, or 0.
std::size_t trailing_space(std::string_view text) {
  if (text.empty()) return 0;
  const unsigned char last = static_cast<unsigned char>(text.back());
  if (last < 0x80) return is_ascii_space(last) ? 1 : 0;
  for (std::string_view space : kWhiteSpace)
    if (text.ends_with(space)) return space.size();
  return 0;
}

}  // namespace

std::string_view trim_white_space(std::string_view text) {
  while (const std::size_t n = leading_space(text)) text.remove_prefix(n);
  while (const std::size_t n = trailing_space(text)) text.remove_suffix(n);
  return text;
}

}  // namespace tessel
