// Writes an element tree in the one textual form of a Live set: declaration, one line,
// self-closing elements with " />", attributes in order, the fixed escapes.
#pragma once

#include <string>

#include "document/xml_tree.h"

namespace tessel {

// Returns the document text: the XML declaration followed by `root` on one line.
std::string write_document(Element root);

}  // namespace tessel
