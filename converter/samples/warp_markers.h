// The two-marker warp map that fixes how many beats a sample lasts.
#pragma once

#include "document/xml_tree.h"

namespace tessel {

// Replaces the markers with (0 s, 0 beats) and (seconds, beats).
void write_warp_markers(Element warp_markers, double seconds, double beats);

}  // namespace tessel
