// The two-marker warp map that fixes how many beats a sample lasts.
#include "samples/warp_markers.h"

namespace tessel {

void write_warp_markers(Element warp_markers, double seconds, double beats) {
  clear_children(warp_markers);
  append_element(warp_markers, "WarpMarker", {{"Id", Value(0)}, {"SecTime", Value(0)}, {"BeatTime", Value(0)}});
  append_element(warp_markers, "WarpMarker",
                 {{"Id", Value(1)}, {"SecTime", Value(seconds)}, {"BeatTime", Value(beats)}});
}

}  // namespace tessel
