// The element paths the builders edit, their check, and the edits through them.
#include "document/template_paths.h"

#include <cassert>
#include <string>

namespace tessel {

Result<void> check_paths(Element root, Pattern pattern, std::string_view what) {
  for (const ListedPath& listed : kTemplatePaths) {
    if (listed.pattern == pattern && !find_path(root, listed.path)) {
      return fail(std::string(what) + " template: element " + std::string(listed.path) + " not found");
    }
  }
  return {};
}

Element element_at(Element root, TemplatePath path) {
  const Element found = find_path(root, path.path);
  assert(found && "a template path not checked at load");
  return found;
}

void set_value(Element root, TemplatePath path, const Value& value) {
  set_attribute(element_at(root, path), "Value", value);
}

}  // namespace tessel
