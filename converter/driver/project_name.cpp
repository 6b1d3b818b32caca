// safe_project_name: the rules that make a project name one folder name on every system; the
// project folder and the numbered names.
#include "driver/project_name.h"

#include <algorithm>
#include <array>
#include <string>

#include "common/ascii.h"

namespace tessel {
namespace {

constexpr std::string_view kForbidden = "/\\:*?\"<>|";

bool forbidden(char c) {
  return static_cast<unsigned char>(c) < 0x20 || c == 0x7F || kForbidden.find(c) != std::string_view::npos;
}

// Returns true when `stem` (the name before its first dot) names a Windows device.
bool is_device_name(std::string_view stem) {
  while (stem.ends_with(' ')) stem.remove_suffix(1);
  constexpr std::array<std::string_view, 4> kPlain = {"con", "prn", "aux", "nul"};
  if (std::ranges::any_of(kPlain, [stem](std::string_view device) { return equals_ignoring_ascii_case(stem, device); }))
    return true;
  return stem.size() == 4 &&
         (starts_with_ignoring_ascii_case(stem, "com") || starts_with_ignoring_ascii_case(stem, "lpt")) &&
         stem[3] >= '1' && stem[3] <= '9';
}

}  // namespace

std::string safe_project_name(std::string_view name) {
  std::string safe(name);
  std::ranges::replace_if(safe, forbidden, '-');
  for (auto it = safe.rbegin(); it != safe.rend() && (*it == '.' || *it == ' '); ++it) *it = '-';
  const std::size_t stem_end = std::min(safe.find('.'), safe.size());
  if (is_device_name(std::string_view(safe).substr(0, stem_end)))
    safe = std::string(safe, 0, stem_end).append(1, '-').append(safe, stem_end);
  if (safe.empty()) safe.push_back('-');
  return safe;
}

std::string project_folder_name(std::string_view project_name) { return std::string(project_name) + " Project"; }

std::string numbered_name(std::string_view base, int number) {
  return std::string(base) + ' ' + std::to_string(number);
}

}  // namespace tessel
