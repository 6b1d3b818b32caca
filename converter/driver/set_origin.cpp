// The origin of a set: made from the preset folder and the clock, compared by folder and volume.
#include "driver/set_origin.h"

#include <chrono>
#include <cstdio>

#include "driver/discovery.h"
#include "files/path_text.h"
#include "files/volume_name.h"

namespace tessel {

SetOrigin origin_of(const std::filesystem::path& folder) {
  const auto now = std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now());
  return SetOrigin{path_text(folder), volume_name(folder), now.time_since_epoch().count()};
}

bool same_origin(const SetOrigin& a, const SetOrigin& b) {
  if (a.preset_folder == b.preset_folder) return true;
  return !a.volume.empty() && a.volume == b.volume &&
         folder_name(path_from_utf8(a.preset_folder)) == folder_name(path_from_utf8(b.preset_folder));
}

std::string utc_date(std::int64_t nanoseconds) {
  const std::chrono::sys_days day = std::chrono::floor<std::chrono::days>(
      std::chrono::sys_time<std::chrono::nanoseconds>(std::chrono::nanoseconds(nanoseconds)));
  const std::chrono::year_month_day date(day);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(date.year()), unsigned(date.month()), unsigned(date.day()));
  return text;
}

}  // namespace tessel
