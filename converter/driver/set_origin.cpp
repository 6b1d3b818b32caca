// The origin of a set: made from the preset folder, its volume and the clock; compared by the
// preset's place on its volume, or by its folder where it has no named volume.
#include "driver/set_origin.h"

#include <chrono>
#include <cstdio>

#include "driver/discovery.h"
#include "files/path_text.h"
#include "files/volume_name.h"

namespace tessel {

SetOrigin origin_of(const std::filesystem::path& folder) {
  const auto now = std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now());
  Volume volume = volume_of(folder);
  SetOrigin origin{path_text(folder), std::move(volume.name), now.time_since_epoch().count(), std::nullopt};
  if (!origin.volume.empty()) origin.place = place_below(folder, volume.root);
  return origin;
}

bool same_origin(const SetOrigin& a, const SetOrigin& b) {
  if (!a.volume.empty() && !b.volume.empty() && a.place && b.place) return a.volume == b.volume && a.place == b.place;
  if (a.preset_folder == b.preset_folder) return true;
  // An origin recorded before places were kept: compared as it was then, by the folder's name.
  return !a.volume.empty() && a.volume == b.volume && (!a.place || !b.place) &&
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
