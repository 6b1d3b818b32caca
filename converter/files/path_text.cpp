// path_text and path_from_utf8: paths as UTF-8 text and back, bytes on POSIX, UTF-16 on Windows;
// and places, paths below a folder as "/"-separated text.
#include "files/path_text.h"

#include <algorithm>

#include "common/utf8.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;

// Returns a native path text as UTF-8: bytes where paths are bytes, UTF-16 where they are wide.
template <class Char>
std::string native_text(const std::basic_string<Char>& native) {
  if constexpr (sizeof(Char) == 1) {
    return lossy_utf8(std::string_view(native));
  } else {
    return lossy_utf8(std::u16string(native.begin(), native.end()));
  }
}

}  // namespace

std::string path_text(const fs::path& path) {
  if constexpr (fs::path::preferred_separator == '\\') {
    return native_text(fs::path(path).make_preferred().native());  // C:\Users, as Windows shows it
  } else {
    return native_text(path.native());
  }
}

fs::path path_from_utf8(std::string_view text) {
  if constexpr (sizeof(fs::path::value_type) > 1) {
    const std::string valid = lossy_utf8(text);
    return fs::path(std::u8string(valid.begin(), valid.end()));
  } else {
    return fs::path(text);
  }
}

std::vector<std::string> place_components(std::string_view text) {
  std::vector<std::string> components;
  while (!text.empty()) {
    const std::size_t slash = std::min(text.find('/'), text.size());
    const std::string_view component = text.substr(0, slash);
    text.remove_prefix(std::min(slash + 1, text.size()));
    if (!component.empty() && component != ".") components.emplace_back(component);
  }
  return components;
}

std::string place_text(std::span<const std::string> components) {
  std::string text;
  for (const std::string& component : components) text += (text.empty() ? "" : "/") + component;
  return text;
}

std::string place_below(const fs::path& folder, const fs::path& root) {
  std::string place;
  for (const fs::path& component : folder.lexically_relative(root)) {
    if (component.empty() || component == ".") continue;
    place += (place.empty() ? "" : "/") + path_text(component);
  }
  return place;
}

}  // namespace tessel
