// The Sampler of a multisample pad: one zone per asset, mapped from the assets' own key ranges
// or, when no asset names a root note, laid out automatically from key 36 upwards.
#include <algorithm>

#include "devices/sampler.h"

#include "devices/sample_part.h"
#include "preset/settings.h"

namespace tessel {
namespace {

constexpr std::int64_t kFirstAutoKey = 36;

// Returns the assets that play: those with a sensible velocity range, or all when none has one.
// One asset with its settings read.
struct ZoneAsset {
  const Asset* asset;
  ZoneSettings settings;
};

// Returns the assets that play: those with a sensible velocity range, or all when none has one.
std::vector<ZoneAsset> select_assets(const Pad& pad) {
  std::vector<ZoneAsset> all, selected;
  for (const Asset& asset : pad.assets) all.push_back({&asset, read_zone_settings(asset.params)});
  for (const ZoneAsset& zone : all) {
    if (zone.settings.vel_max >= zone.settings.vel_min) selected.push_back(zone);
  }
  return selected.empty() ? all : selected;
}

bool maps_automatically(const std::vector<ZoneAsset>& assets) {
  return std::ranges::none_of(assets, [](const ZoneAsset& zone) { return zone.settings.root_note != 0; });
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

Result<std::vector<Fragment>> build_sampler_parts(const DeviceTemplates& templates, const Pad& pad,
                                                  const MeasuredSamples& samples,
                                                  const std::filesystem::path& project_folder) {
  std::vector<ZoneAsset> assets = select_assets(pad);
  const bool automatic = maps_automatically(assets);
  if (automatic) {
    std::ranges::stable_sort(assets, [](const ZoneAsset& a, const ZoneAsset& b) { return a.asset->sample < b.asset->sample; });
  }
  std::vector<Fragment> parts;
  const auto count = std::int64_t(assets.size());
  for (std::int64_t position = 0; position < count; ++position) {
    const ZoneAsset& zone = assets[std::size_t(position)];
    const auto sample = samples.find(zone.asset->sample);
    if (sample == samples.end()) continue;  // its keys stay silent
    auto built = build_sample_part(templates.sample_part.root(), sample->second, project_folder,
                                   asset_zone(zone.settings, position, count, automatic));
    if (!built) return fail(built.error());
    parts.push_back(std::move(built->part));
  }
  return parts;
}

}  // namespace tessel
