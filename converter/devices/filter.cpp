// The pad filter: one control sweeping from a low-pass through "off" to a high-pass.
#include <algorithm>
#include <cmath>

#include "devices/filter.h"

namespace tessel {

FilterBand filter_band(double position) {
  if (position < 0) {
    const double cutoff = 20000 * std::pow(0.001, -position);
    return {false, cutoff, 20, cutoff};
  }
  const double cutoff = 20 * std::pow(1000.0, position);
  return {true, cutoff, cutoff, 20000};
}

Result<void> apply_filter(Element device, const PadSettings& pad) {
  const double position = double(pad.filter) / 1000;
  if (position == 0) return set_value(device, "Filter/IsOn/Manual", Value::flag(false));
  if (auto done = set_value(device, "Filter/IsOn/Manual", Value::flag(true)); !done) return done;

  const FilterBand band = filter_band(position);
  const double resonance = double(pad.resonance) / 1000;
  const std::pair<const char*, Value> fields[] = {
      {"Filter/Slot/Value/SimplerFilter/Type/Manual", Value(band.high_pass ? 1 : 0)},
      {"Filter/Slot/Value/SimplerFilter/Freq/Manual", Value(std::clamp(band.cutoff, 30.0, 22000.0))},
      {"Filter/Slot/Value/SimplerFilter/Res/Manual", Value(resonance)},
  };
  for (const auto& [path, value] : fields) {
    if (auto done = set_value(device, path, value); !done) return done;
  }
  return {};
}

}  // namespace tessel
