// The Sampler of a multisample pad: one zone per asset, mapped from the assets' own key ranges
// or, when no asset names a root note, laid out automatically from key 36 upwards.
#include <algorithm>

#include "instruments/builders.h"

namespace tessel::instruments {
namespace {

constexpr std::int64_t kFirstAutoKey = 36;

// Returns the assets that play: those with a sensible velocity range, or all when none has one.
std::vector<const Asset*> select_assets(const Pad& pad) {
  std::vector<const Asset*> selected;
  for (const Asset& asset : pad.assets) {
    if (param_int(asset.params, "velrangetop", 127) >= param_int(asset.params, "velrangebottom", 0)) {
      selected.push_back(&asset);
    }
  }
  if (selected.empty()) {
    for (const Asset& asset : pad.assets) selected.push_back(&asset);
  }
  return selected;
}

bool maps_automatically(const std::vector<const Asset*>& assets) {
  return std::none_of(assets.begin(), assets.end(),
                      [](const Asset* asset) { return param_int(asset->params, "rootnote", 0) != 0; });
}

// Returns the zone of the asset at `position` among `count` selected assets.
SampleZone asset_zone(const Asset& asset, std::int64_t position, std::int64_t count, bool automatic) {
  SampleZone zone;
  if (automatic) {
    zone.root_key = kFirstAutoKey + position;
    zone.key_min = position == 0 ? 0 : zone.root_key;
    zone.key_max = position == count - 1 ? 127 : zone.root_key;
  } else {
    zone.root_key = param_int(asset.params, "rootnote", 0);
    zone.key_min = param_int(asset.params, "keyrangebottom", 0);
    zone.key_max = param_int(asset.params, "keyrangetop", 127);
  }
  zone.vel_min = std::clamp<std::int64_t>(param_int(asset.params, "velrangebottom", 1), 1, 127);
  zone.vel_max = std::clamp<std::int64_t>(param_int(asset.params, "velrangetop", 127), 1, 127);
  return zone;
}

}  // namespace

Result<std::vector<Fragment>> build_sampler_parts(const DeviceTemplates& templates, const Pad& pad,
                                                  const CopiedSamples& copied,
                                                  const std::filesystem::path& project_folder) {
  std::vector<const Asset*> assets = select_assets(pad);
  const bool automatic = maps_automatically(assets);
  if (automatic) {
    std::stable_sort(assets.begin(), assets.end(),
                     [](const Asset* a, const Asset* b) { return a->sample < b->sample; });
  }
  std::vector<Fragment> parts;
  const auto count = std::int64_t(assets.size());
  for (std::int64_t position = 0; position < count; ++position) {
    const Asset& asset = *assets[std::size_t(position)];
    const auto sample = copied.find(asset.sample);
    if (sample == copied.end()) continue;  // its keys stay silent
    auto built = build_sample_part(templates.sample_part.root(), sample->second, project_folder,
                                   asset_zone(asset, position, count, automatic));
    if (!built) return fail(built.error());
    parts.push_back(std::move(built->part));
  }
  return parts;
}

}  // namespace tessel::instruments
