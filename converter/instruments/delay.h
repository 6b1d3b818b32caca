// The preset's delay settings carried over to the set's Delay return device.
#pragma once

#include "common/result.h"
#include "liveset/xml_tree.h"
#include "preset/model.h"

namespace tessel {

// Edits the Delay device in place from the "delay.*" settings in `globals`; a free delay time is
// computed at `tempo`, or at 120 when that is not a positive finite number.
Result<void> apply_delay(Element delay, const ParamMap& globals, double tempo);

}  // namespace tessel
