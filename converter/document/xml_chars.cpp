// The XML 1.0 character rules on UTF-8 text: which characters a document may hold.
#include "document/xml_chars.h"

#include "common/utf8.h"

namespace tessel {

std::size_t xml_char_length(std::string_view text) {
  const unsigned char first = static_cast<unsigned char>(text[0]);
  if (first < 0x20) return first == '\t' || first == '\n' || first == '\r' ? 1 : 0;
  const std::size_t length = utf8_sequence_length(text);
  // U+FFFE and U+FFFF (EF BF BE, EF BF BF) are the two non-characters XML 1.0 excludes.
  if (length == 3 && text.substr(0, 2) == "\xEF\xBF" && static_cast<unsigned char>(text[2]) >= 0xBE) return 0;
  return length;
}

std::size_t xml_forbidden_length(std::string_view text) { return utf8_replaced_length(text); }

std::string xml_safe_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    std::size_t length = xml_char_length(text);
    if (length != 0) {
      out.append(text.substr(0, length));
    } else {
      out.append(kReplacementCharacter);
      length = xml_forbidden_length(text);
    }
    text.remove_prefix(length);
  }
  return out;
}

}  // namespace tessel
