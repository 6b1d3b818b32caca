// The pad's amplitude envelope: the classic ADSR, or for one-shot pads the one-shot fade-in.
#pragma once

#include "document/xml_tree.h"
#include "preset/settings.h"

namespace tessel {

// Sets the classic envelope, or the one-shot envelope and playback mode.
void apply_envelope(Element device, const PadSettings& pad, bool one_shot);

}  // namespace tessel
