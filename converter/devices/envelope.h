// The pad's amplitude envelope: the classic ADSR, or for one-shot pads the one-shot fade-in.
#pragma once

#include "document/xml_tree.h"
#include "preset/settings.h"

namespace tessel {

// The longest fade-in of Simpler's one-shot envelope.
inline constexpr double kMaxFadeInMs = 2000;

// Sets the classic envelope, or the one-shot envelope and playback mode.
void apply_envelope(Element device, const PadSettings& pad, bool one_shot);

}  // namespace tessel
