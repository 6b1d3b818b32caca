// The writer of an element tree in a Live set's exact textual form.
#include "document/xml_writer.h"

#include <array>
#include <cstring>
#include <string_view>

#include "common/utf8.h"
#include "document/xml_chars.h"

namespace tessel {
namespace {

// Bytes that need more than copying: the characters escaped in attributes (a subset of them in
// text), control characters (all forbidden but tab, LF and CR) and every byte of a multi-byte
// UTF-8 sequence, which is checked for validity and for U+FFFE/U+FFFF.
constexpr std::array<bool, 256> kNeedsCare = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 0x20; ++c) table[c] = c != '\t';
  for (int c = 0x80; c < 0x100; ++c) table[c] = true;
  for (const char c : std::string_view("&<>\"'")) table[static_cast<unsigned char>(c)] = true;
  return table;
}();

// Appends `text`, escaping the characters XML needs escaped there and putting U+FFFD in place of
// characters XML 1.0 forbids and of invalid UTF-8, so the document is always well-formed. Runs
// of plain characters are copied whole, which is nearly everything in a set.
void append_escaped(std::string& out, const char* text, bool in_attribute) {
  for (;;) {
    const char* run = text;
    while (!kNeedsCare[static_cast<unsigned char>(*text)]) ++text;
    out.append(run, text);
    switch (*text) {
      case '\0':
        return;
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += in_attribute ? "&quot;" : "\"";
        break;
      case '\'':
        out += in_attribute ? "&apos;" : "'";
        break;
      case '\n':
        out += in_attribute ? "&#xA;" : "\n";
        break;
      case '\r':
        out += in_attribute ? "&#xD;" : "\r";
        break;
      default: {
        // A character is at most four bytes; the view stops at the text's end.
        const std::string_view rest(text, strnlen(text, 4));
        if (const std::size_t length = xml_char_length(rest)) {
          out.append(text, length);
          text += length;
        } else {
          out += kReplacementCharacter;
          text += xml_forbidden_length(rest);
        }
        continue;
      }
    }
    ++text;
  }
}

// Appends the start tag of `element` without its closing ">" or " />".
void append_start_tag(std::string& out, std::string_view name, Element element) {
  out += '<';
  out += name;
  for (pugi::xml_attribute attr = element.first_attribute(); attr; attr = attr.next_attribute()) {
    out += ' ';
    out += attr.name();
    out += "=\"";
    append_escaped(out, attr.value(), true);
    out += '"';
  }
}

void append_node(std::string& out, Element node) {
  switch (node.type()) {
    case pugi::node_element: {
      const std::string_view name = node.name();
      append_start_tag(out, name, node);
      Element child = node.first_child();
      if (!child) {
        out += " />";
        return;
      }
      out += '>';
      for (; child; child = child.next_sibling()) append_node(out, child);
      out += "</";
      out += name;
      out += '>';
      return;
    }
    case pugi::node_pcdata:
    case pugi::node_cdata:
      append_escaped(out, node.value(), false);
      return;
    default:
      return;  // comments, declarations and processing instructions are not part of a set
  }
}

}  // namespace

std::string write_document(Element root) {
  std::string out;
  // Reserved, not touched: growing a string copies it, and a set rarely exceeds this.
  out.reserve(std::size_t{8} << 20);
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  append_node(out, root);
  return out;
}

}  // namespace tessel
