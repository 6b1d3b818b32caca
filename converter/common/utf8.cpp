// The one UTF-8 decoder: the lead-byte ranges of RFC 3629, used to check, measure and repair text.
#include "common/utf8.h"

namespace tessel {
namespace {

// What a lead byte allows: the sequence's length and the range of its second byte.
struct Lead {
  std::size_t length = 0;  // 0: no lead byte
  // The defaults are the range of a plain continuation byte, which a lead without a special rule
  // keeps.
  unsigned char low = 0x80, high = 0xBF;
};

Lead lead_of(unsigned char byte) {
  if (byte < 0x80) return {1};
  // C0 and C1 are left out because they could only start overlong forms of ASCII.
  if (byte >= 0xC2 && byte <= 0xDF) return {2};
  if (byte == 0xE0) return {3, 0xA0, 0xBF};
  // Must precede the E1 to EF test, which also matches ED and would give it the full range.
  if (byte == 0xED) return {3, 0x80, 0x9F};  // no surrogates
  if (byte >= 0xE1 && byte <= 0xEF) return {3};
  if (byte == 0xF0) return {4, 0x90, 0xBF};
  if (byte == 0xF4) return {4, 0x80, 0x8F};  // nothing above U+10FFFF
  if (byte >= 0xF1 && byte <= 0xF3) return {4};
  return {};
}

// Returns how many bytes of the sequence that starts `text` are well-formed, and its lead.
std::pair<std::size_t, Lead> well_formed_prefix(std::string_view text) {
  const Lead lead = lead_of(static_cast<unsigned char>(text[0]));
  if (lead.length == 0) return {0, lead};
  std::size_t k = 1;
  for (; k < lead.length && k < text.size(); ++k) {
    const unsigned char b = static_cast<unsigned char>(text[k]);
    // Only the second byte has a range that depends on the lead. After F4 a 90 is above 8F, so the
    // count stays at 1.
    if (b < (k == 1 ? lead.low : 0x80) || b > (k == 1 ? lead.high : 0xBF)) break;
  }
  return {k, lead};
}

// Takes the shortest form that fits, so nothing overlong is written: U+20AC becomes the three
// bytes E2 82 AC.
void append_code_point(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | c >> 6);
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | c >> 12);
    out += char(0x80 | (c >> 6 & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | c >> 18);
    out += char(0x80 | (c >> 12 & 0x3F));
    out += char(0x80 | (c >> 6 & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::size_t utf8_sequence_length(std::string_view text) {
  const auto [formed, lead] = well_formed_prefix(text);
  // A byte that leads nothing is 0 of 0 and so also returns 0; E2 82 at the end of the text is 2
  // of 3 and returns 0.
  return formed == lead.length ? formed : 0;
}

std::size_t utf8_replaced_length(std::string_view text) {
  const auto [formed, lead] = well_formed_prefix(text);
  // A byte that leads nothing still counts as 1, so that a caller removing this many bytes moves
  // forward.
  return formed == 0 ? 1 : formed;
}

std::string lossy_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    const std::size_t valid = utf8_sequence_length(bytes);
    out.append(valid != 0 ? bytes.substr(0, valid) : kReplacementCharacter);
    // Drops what was just copied or replaced: E2 82 41 loses two bytes for one U+FFFD, and 41 is
    // then read afresh.
    bytes.remove_prefix(valid != 0 ? valid : utf8_replaced_length(bytes));
  }
  return out;
}

bool is_valid_utf8(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t valid = utf8_sequence_length(bytes);
    if (valid == 0) return false;
    bytes.remove_prefix(valid);
  }
  return true;
}

std::string lossy_utf8(std::u16string_view units) {
  std::string out;
  out.reserve(units.size());
  const auto is_high = [](char16_t u) { return u >= 0xD800 && u <= 0xDBFF; };
  const auto is_low = [](char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; };
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t u = units[i];
    if (is_high(u) && i + 1 < units.size() && is_low(units[i + 1])) {
      // The ++i skips the low half, which the loop would otherwise meet again as an unpaired
      // surrogate.
      append_code_point(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(units[++i]) - 0xDC00));
    } else {
      append_code_point(out, is_high(u) || is_low(u) ? char32_t{0xFFFD} : char32_t{u});
    }
  }
  return out;
}

}  // namespace tessel
