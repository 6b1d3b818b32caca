/*
 * Serialises a pugixml tree into one string, adding no indentation or line breaks of its own.
 * write_document puts the XML declaration first, then append_node walks the tree depth first, with
 * every helper appending to the same string. Text and CDATA both come out as escaped text.
 */
#include "liveset/xml_writer.h"

#include <string_view>

namespace tessel {
namespace {

// Line breaks in attribute values become character references, because an XML parser turns raw
// ones into spaces. A double quote becomes &quot; in an attribute but stays as it is in text.
void append_escaped(std::string& out, std::string_view text, bool in_attribute) {
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': in_attribute ? out += "&quot;" : out += c; break;
      case '\'': in_attribute ? out += "&apos;" : out += c; break;
      case '\n': in_attribute ? out += "&#xA;" : out += c; break;
      case '\r': in_attribute ? out += "&#xD;" : out += c; break;
      default: out += c;
    }
  }
}

// Leaves the tag unclosed: append_node ends it with " />" or ">" depending on whether the element
// has children.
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
  out.reserve(1 << 20);
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  append_node(out, root);
  return out;
}

}  // namespace tessel
