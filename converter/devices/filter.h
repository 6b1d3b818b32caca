// The pad filter and the Delay's filter band: one control sweeping from a low-pass through "off"
// to a high-pass.
#pragma once

#include "document/xml_tree.h"
#include "preset/settings.h"

namespace tessel {

// The pass band of a filter sweep: position −1 … 0 is a low-pass from 20000 Hz down to 20 Hz,
// 0 … 1 a high-pass from 20 Hz up to 20000 Hz.
struct FilterBand {
  bool high_pass = false;
  double cutoff = 0;  // Hz
  double low = 0;     // lower band edge, Hz
  double high = 0;    // upper band edge, Hz
};

// Returns the band for a sweep position other than 0, within −1 … 1.
FilterBand filter_band(double position);

// Sets the device's filter from the pad's filter and resonance.
void apply_filter(Element device, const PadSettings& pad);

}  // namespace tessel
