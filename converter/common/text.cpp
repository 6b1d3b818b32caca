/*
 * Turns error numbers into messages, repairs bytes, UTF-16 and paths into valid UTF-8, and
 * replaces what XML 1.0 forbids. Two helpers carry the work on bytes: one measures a valid
 * sequence, the other tells how much of a broken one a single U+FFFD stands for. The second is
 * called only once the first has returned 0, and it returns at least 1, so the repair loops always
 * move forward. Nothing is kept between calls.
 */
#include "common/text.h"

#include <cstring>

namespace tessel {

std::string system_error_text(int errnum) {
  // Copied into a string at once, because strerror may reuse its buffer on a later call.
  return std::string(std::strerror(errnum)) + " (os error " + std::to_string(errnum) + ")";
}

std::string system_error_text(const std::error_code& ec) { return system_error_text(ec.value()); }

namespace {

// Length of the valid UTF-8 sequence starting at `s[i]`, or 0 when it is invalid.
std::size_t valid_sequence_length(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) return 1;
  std::size_t len = 0;
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3;
    // The tighter second-byte bounds shut out overlong forms after E0 and the surrogates U+D800 to
    // U+DFFF after ED.
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4;
    // After F0 the raised lower bound shuts out overlong forms; after F4 the upper one ends at 8F,
    // because F4 8F BF BF is U+10FFFF, the last code point.
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  // Must come before the reads below, which would run past the end on a sequence cut short.
  if (i + len > s.size()) return 0;
  if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
  for (std::size_t k = 2; k < len; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return len;
}

// Length of the maximal prefix of an invalid sequence at `s[i]` (at least 1), so that each
// broken sequence becomes one replacement character.
std::size_t invalid_prefix_length(std::string_view s, std::size_t i) {
  const unsigned char b0 = static_cast<unsigned char>(s[i]);
  std::size_t len = 0;
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) len = 2;
  else if (b0 >= 0xE0 && b0 <= 0xEF) { len = 3; if (b0 == 0xE0) lo = 0xA0; if (b0 == 0xED) hi = 0x9F; }
  else if (b0 >= 0xF0 && b0 <= 0xF4) { len = 4; if (b0 == 0xF0) lo = 0x90; if (b0 == 0xF4) hi = 0x8F; }
  else return 1;
  // The lead byte counts, so the result is at least 1. For E2 82 41 the loop accepts 82 and stops
  // at 41, giving 2: one U+FFFD replaces two bytes and the "A" is kept.
  std::size_t k = 1;
  for (; k < len && i + k < s.size(); ++k) {
    const unsigned char b = static_cast<unsigned char>(s[i + k]);
    const unsigned char l = k == 1 ? lo : 0x80, h = k == 1 ? hi : 0xBF;
    if (b < l || b > h) break;
  }
  return k;
}

}  // namespace

std::string lossy_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    if (const std::size_t n = valid_sequence_length(bytes, i)) {
      out.append(bytes.substr(i, n));
      i += n;
    } else {
      out.append(kReplacementCharacter);
      i += invalid_prefix_length(bytes, i);
    }
  }
  return out;
}

bool is_valid_utf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t n = valid_sequence_length(bytes, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string lossy_utf8(std::u16string_view units) {
  std::string out;
  out.reserve(units.size());
  const auto append = [&out](char32_t c) {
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
  };
  const auto is_high = [](char16_t u) { return u >= 0xD800 && u <= 0xDBFF; };
  const auto is_low = [](char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; };
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t u = units[i];
    if (is_high(u) && i + 1 < units.size() && is_low(units[i + 1])) {
      // The ++i consumes the low half together with the high one. In hexadecimal, D83D DE00 gives
      // 10000 + (3D << 10) + 200 = 1F600.
      append(0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(units[++i]) - 0xDC00));
    } else {
      append(is_high(u) || is_low(u) ? char32_t{0xFFFD} : char32_t{u});
    }
  }
  return out;
}

namespace {

namespace fs = std::filesystem;
constexpr bool wide_paths = sizeof(fs::path::value_type) > 1;

// Returns a native path text as UTF-8: bytes where paths are bytes, UTF-16 where they are wide.
template <class Char>
std::string native_text(const std::basic_string<Char>& native) {
  if constexpr (sizeof(Char) == 1) {
    return lossy_utf8(std::string_view(native));
  } else {
    // The wide units are copied one by one into char16_t, the type the UTF-16 overload takes.
    return lossy_utf8(std::u16string(native.begin(), native.end()));
  }
}

}  // namespace

std::string path_text(const fs::path& path) {
  if constexpr (fs::path::preferred_separator == '\\') {
    // make_preferred changes a path in place, so it works on a copy.
    return native_text(fs::path(path).make_preferred().native());  // C:\Users, as Windows shows it
  } else {
    return native_text(path.native());
  }
}

fs::path path_from_utf8(std::string_view text) {
  if constexpr (wide_paths) {
    const std::string valid = lossy_utf8(text);
    // A u8string makes the path constructor read the text as UTF-8 rather than in the system's
    // narrow encoding.
    return fs::path(std::u8string(valid.begin(), valid.end()));
  } else {
    return fs::path(text);
  }
}

std::size_t xml_char_length(std::string_view text) {
  const unsigned char first = static_cast<unsigned char>(text[0]);
  if (first < 0x20) return first == '\t' || first == '\n' || first == '\r' ? 1 : 0;
  const std::size_t length = valid_sequence_length(text, 0);
  // U+FFFE and U+FFFF (EF BF BE, EF BF BF) are the two non-characters XML 1.0 excludes.
  if (length == 3 && text.substr(0, 2) == "\xEF\xBF" && static_cast<unsigned char>(text[2]) >= 0xBE) return 0;
  return length;
}

std::size_t xml_forbidden_length(std::string_view text) {
  // A forbidden but well-formed character goes as a whole: EF BF BF counts 3 bytes, a lone control
  // character 1.
  return valid_sequence_length(text, 0) != 0 ? valid_sequence_length(text, 0) : invalid_prefix_length(text, 0);
}

std::string xml_safe_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    std::size_t length = xml_char_length(text);
    if (length != 0) {
      out.append(text.substr(0, length));
    } else {
      out.append(kReplacementCharacter);
      // Measured while the text still starts with the forbidden bytes; it is at least 1, so the
      // loop ends.
      length = xml_forbidden_length(text);
    }
    text.remove_prefix(length);
  }
  return out;
}

}  // namespace tessel
