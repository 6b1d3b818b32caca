// The display name of a sample: its file name without the last extension.
#include "samples/sample_name.h"
#include "files/path_text.h"

namespace tessel {

std::string sample_name(const std::filesystem::path& path) {
  // The last non-empty component, so a trailing separator does not hide the name.
  std::filesystem::path last;
  for (const auto& component : path) {
    if (!component.empty()) last = component;
  }
  if (!last.has_filename() || last == "." || last == "..") return {};  // a root, "." or ".."
  std::string name = path_text(last);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot != 0) name.resize(dot);
  return name;
}

}  // namespace tessel
