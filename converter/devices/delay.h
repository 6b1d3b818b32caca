// The preset's delay settings carried over to the set's Delay return device.
#pragma once

#include "document/xml_tree.h"
#include "preset/settings.h"

namespace tessel {

// Edits the Delay device in place from the preset's delay settings; a free delay time is
// computed at `tempo`, or at the default tempo when that is not a positive finite number.
void apply_delay(Element delay, const DelaySettings& settings, double tempo);

}  // namespace tessel
