// The pad filter: one control sweeping from a low-pass through "off" to a high-pass.
#include <algorithm>
#include <cmath>

#include "devices/filter.h"

#include "document/template_paths.h"

namespace tessel {

FilterBand filter_band(double position) {
  if (position < 0) {
    // Each step of the sweep scales the frequency by a constant ratio: −0.5 gives 20000 ×
    // 0.001^0.5, about 632 Hz, the same as +0.5 gives below.
    const double cutoff = 20000 * std::pow(0.001, -position);
    return {false, cutoff, 20, cutoff};
  }
  const double cutoff = 20 * std::pow(1000.0, position);
  return {true, cutoff, cutoff, 20000};
}

void apply_filter(Element device, const PadSettings& pad) {
  const double position = pad.filter;
  set_value(device, paths::device::filter_on, Value::flag(position != 0));
  // At 0 the type, frequency and resonance stay as the device has them.
  if (position == 0) return;
  const FilterBand band = filter_band(position);
  set_value(device, paths::device::filter_type, Value(band.high_pass ? 1 : 0));
  // The low limit matters at the ends of the sweep: position −1 gives 20 Hz, written as 30.
  set_value(device, paths::device::filter_frequency, Value(std::clamp(band.cutoff, 30.0, 22000.0)));
  set_value(device, paths::device::filter_resonance, Value(pad.resonance));
}

}  // namespace tessel
