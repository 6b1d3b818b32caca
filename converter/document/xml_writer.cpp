#include "document/xml_writer.h"

#include <cstring>
#include <string_view>

namespace tessel {
namespace {

// Appends `text`, escaping the characters XML needs escaped there. Runs without such characters
// are copied whole, which is nearly everything in a set.
void append_escaped(std::string& out, const char* text, bool in_attribute) {
  const char* specials = in_attribute ? "&<>\"'\n\r" : "&<>";
  for (;;) {
    const std::size_t run = std::strcspn(text, specials);
    out.append(text, run);
    text += run;
    switch (*text) {
      case '\0': return;
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      case '\n': out += "&#xA;"; break;
      case '\r': out += "&#xD;"; break;
    }
    ++text;
  }
}

void append_start_tag(std::string& out, Element element) {
  out += '<';
  out += element.name();
  for (const pugi::xml_attribute attr : element.attributes()) {
    out += ' ';
    out += attr.name();
    out += "=\"";
    append_escaped(out, attr.value(), true);
    out += '"';
  }
}

void append_node(std::string& out, Element node) {
  switch (node.type()) {
    case pugi::node_element:
      append_start_tag(out, node);
      if (!node.first_child()) {
        out += " />";
        return;
      }
      out += '>';
      for (Element child = node.first_child(); child; child = child.next_sibling()) append_node(out, child);
      out += "</";
      out += node.name();
      out += '>';
      return;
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
