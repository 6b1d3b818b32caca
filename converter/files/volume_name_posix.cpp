// The POSIX side of volume_of: the folder a removable volume is mounted as.
#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

#include "files/path_text.h"
#include "files/read_file.h"
#include "files/volume_name.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;

// Returns the mount points the system lists in /proc/self/mountinfo (its fifth field, with
// octal escapes for blanks), or nothing where there is no such file.
std::vector<std::string> mount_points() {
  std::vector<std::string> points;
  const Result<std::string> table = read_small_file("/proc/self/mountinfo", 4u << 20);
  if (!table) return points;
  std::string_view rest = *table;
  while (!rest.empty()) {
    const std::string_view line = rest.substr(0, rest.find('\n'));
    rest.remove_prefix(std::min(line.size() + 1, rest.size()));
    std::size_t start = 0;
    for (int field = 0; field < 4 && start != std::string_view::npos; ++field) start = line.find(' ', start) + 1;
    if (start == 0) continue;
    const std::string_view escaped = line.substr(start, line.find(' ', start) - start);
    std::string point;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
      if (escaped[i] == '\\' && i + 3 < escaped.size()) {
        point += char((escaped[i + 1] - '0') * 64 + (escaped[i + 2] - '0') * 8 + (escaped[i + 3] - '0'));
        i += 3;
      } else {
        point += escaped[i];
      }
    }
    points.push_back(std::move(point));
  }
  return points;
}

// Returns true when the components of `folder` lead those of `path`.
bool leads(const fs::path& folder, const fs::path& path) {
  auto at = path.begin();
  for (const fs::path& component : folder) {
    if (component.empty()) continue;
    if (at == path.end() || *at != component) return false;
    ++at;
  }
  return true;
}

}  // namespace

Volume volume_of(const fs::path& path) {
  fs::path volume;
  for (const std::string& point : mount_points())
    if (leads(point, path) && point.size() >= volume.native().size()) volume = point;
  if (volume.empty() && leads("/Volumes", path) && std::distance(path.begin(), path.end()) > 2)
    volume = fs::path("/Volumes") / *std::next(path.begin(), 2);  // macOS
  const fs::path parent = volume.parent_path();
  const bool removable = parent == "/Volumes" || parent == "/media" || parent.parent_path() == "/media" ||
                         parent.parent_path() == "/run/media";
  if (!removable) return {};
  return {path_text(volume.filename()), volume};
}

}  // namespace tessel
