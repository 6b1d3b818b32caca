// The checks of a read preset against the converter's size limits.
#include "preset/limits.h"

#include <string>

namespace tessel {

Result<void> check_preset_limits(const Preset& preset) {
  if (preset.pads.size() > kMaxPads)
    return fail("preset.xml has " + std::to_string(preset.pads.size()) + " pads; a set takes at most " +
                std::to_string(kMaxPads));
  for (const auto& [index, pad] : preset.pads) {
    if (pad.assets.size() > kMaxZonesPerPad)
      return fail("pad " + pad_label(index) + " has " + std::to_string(pad.assets.size()) +
                  " multisample zones; a Sampler takes at most " + std::to_string(kMaxZonesPerPad));
  }
  return {};
}

}  // namespace tessel
