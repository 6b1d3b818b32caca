// Notes on a pad's samples as they measured: a sample whose length is unknown or whose header
// declares more audio than the file holds, and positions that lie outside the sample.
#pragma once

#include "preset/conversion_notes.h"
#include "preset/settings.h"
#include "samples/measured_samples.h"

namespace tessel {

// Notes each copied sample of the pad that measured without a length (what the set assumes), or
// whose header declared more audio than it holds.
void note_unmeasured_samples(PadIndex index, const PadSettings& pad, const MeasuredSamples& samples,
                             ConversionNotes& notes);

// Notes the positions of a single-sample pad that lie outside its measured sample: they are
// written as they stand, and Live plays within the sample.
void note_positions_outside(PadIndex index, const PadSettings& pad, const MeasuredSamples& samples,
                            ConversionNotes& notes);

}  // namespace tessel
