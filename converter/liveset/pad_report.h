// How one pad plays in the set, as the app shows the kit.
#pragma once

#include <string>

#include "preset/model.h"

namespace tessel {

// One pad as the set plays it: its grid label, the name of its sample, how it plays ("one-shot",
// "loop", "slices", "multisample" or "audio clips"), whether no sample of it was found, and whether
// it plays in the kit's Drum Rack.
struct PadReport {
  PadIndex pad = 0;
  std::string name;
  std::string plays;
  bool missing = false;
  bool in_rack = false;
};

}  // namespace tessel
