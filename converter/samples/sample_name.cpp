// The display name of a sample: its file name without the last extension.
#include "common/text.h"
#include "samples/sample_name.h"

namespace tessel {

std::string sample_name(const std::filesystem::path& path) {
  // The last non-empty component, so a trailing separator does not hide the name.
  std::filesystem::path last;
  for (const auto& component : path) {
    if (!component.empty()) last = component;
  }
  const std::string& name = last.native();
  if (name.empty() || name == "." || name == ".." || last == path.root_directory()) return {};
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return lossy_utf8(name);
  return lossy_utf8(std::string_view(name).substr(0, dot));
}

}  // namespace tessel
