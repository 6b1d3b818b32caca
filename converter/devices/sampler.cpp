// The Sampler of a multisample pad: one zone per asset, mapped from the assets' own key ranges
// or, when no asset names a root note, laid out automatically from key 36 upwards.
#include "devices/sampler.h"

#include <algorithm>

#include "devices/sample_part.h"

namespace tessel {
namespace {

constexpr std::int64_t kFirstAutoKey = 36;

// Returns the zones that play: those with a sensible velocity range, or all when none has one.
std::vector<const ZoneSettings*> select_zones(const PadSettings& pad) {
  std::vector<const ZoneSettings*> all, selected;
  for (const ZoneSettings& zone : pad.zones) all.push_back(&zone);
  for (const ZoneSettings* zone : all) {
    if (zone->vel_max >= zone->vel_min) selected.push_back(zone);
  }
  return selected.empty() ? all : selected;
}

bool maps_automatically(const std::vector<const ZoneSettings*>& zones) {
  return std::ranges::none_of(zones, [](const ZoneSettings* zone) { return zone->root_note != 0; });
}

// Returns the zone of the asset at `position` among `count` selected assets.
SampleZone asset_zone(const ZoneSettings& asset, std::int64_t position, std::int64_t count, bool automatic) {
  SampleZone zone;
  if (automatic) {
    zone.root_key = kFirstAutoKey + position;
    zone.key_min = position == 0 ? 0 : zone.root_key;
    zone.key_max = position == count - 1 ? 127 : zone.root_key;
  } else {
    zone.root_key = asset.root_note;
    zone.key_min = asset.key_min;
    zone.key_max = asset.key_max;
  }
  zone.vel_min = std::clamp<std::int64_t>(asset.vel_min, 1, 127);
  zone.vel_max = std::clamp<std::int64_t>(asset.vel_max, 1, 127);
  return zone;
}

}  // namespace

Result<std::vector<Fragment>> build_sampler_parts(const DeviceTemplates& templates, const PadSettings& pad,
                                                  const MeasuredSamples& samples,
                                                  const std::filesystem::path& project_folder) {
  std::vector<const ZoneSettings*> zones = select_zones(pad);
  const bool automatic = maps_automatically(zones);
  if (automatic) {
    std::ranges::stable_sort(zones, [](const ZoneSettings* a, const ZoneSettings* b) { return a->sample < b->sample; });
  }
  std::vector<Fragment> parts;
  const auto count = std::int64_t(zones.size());
  for (std::int64_t position = 0; position < count; ++position) {
    const ZoneSettings& zone = *zones[std::size_t(position)];
    const auto sample = samples.find(zone.sample);
    if (sample == samples.end()) continue;  // its keys stay silent
    auto built = build_sample_part(templates.sample_part.root(), sample->second, project_folder,
                                   asset_zone(zone, position, count, automatic));
    if (!built) return fail(built.error());
    parts.push_back(std::move(built->part));
  }
  return parts;
}

}  // namespace tessel
