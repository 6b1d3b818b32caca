// Private to the instrument builders: the three ways of building a pad's sample parts, and the
// small pieces of arithmetic they share with the clip and Delay builders.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <vector>

#include "common/copied_samples.h"
#include "common/result.h"
#include "instruments/instrument.h"
#include "liveset/templates.h"
#include "liveset/xml_tree.h"
#include "preset/model.h"

namespace tessel::instruments {

// Returns a + b, held at the int64 limits instead of overflowing.
inline std::int64_t saturating_add(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

// Returns a − b, held at the int64 limits instead of overflowing.
inline std::int64_t saturating_sub(std::int64_t a, std::int64_t b) {
  std::int64_t difference = 0;
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

// Returns `tempo` when it is a positive finite number of beats per minute, else the default, so
// that no time computed from it can become infinite or NaN.
inline double usable_tempo(double tempo) { return std::isfinite(tempo) && tempo > 0 ? tempo : kDefaultTempo; }

// The pass band of a filter sweep: position −1 … 0 is a low-pass from 20000 Hz down to 20 Hz,
// 0 … 1 a high-pass from 20 Hz up to 20000 Hz.
struct FilterBand {
  bool high_pass = false;
  double cutoff = 0;  // Hz
  double low = 0;     // lower band edge, Hz
  double high = 0;    // upper band edge, Hz
};

// Returns the band for a sweep position other than 0 (clamped to −1 … 1 by the caller).
FilterBand filter_band(double position);

// Returns the plain Simpler's one part and sets the device's loop switch and the part's loop.
Result<Fragment> build_plain_part(Element device, const DeviceTemplates& templates, const PadSettings& pad,
                                  const std::filesystem::path& sample,
                                  const std::filesystem::path& project_folder);

// Returns the pad's slice positions sorted ascending without duplicates, at most the 64 first.
std::vector<std::int64_t> normalised_slices(const Pad& pad);

// Returns the sliced Simpler's one part for `slices` (normalised, not empty) and sets the
// device's playback mode.
Result<Fragment> build_sliced_part(Element device, const DeviceTemplates& templates, const PadSettings& pad,
                                   const std::vector<std::int64_t>& slices,
                                   const std::filesystem::path& sample,
                                   const std::filesystem::path& project_folder);

// Returns the Sampler's parts: one per selected asset whose sample was copied, in zone order.
Result<std::vector<Fragment>> build_sampler_parts(const DeviceTemplates& templates, const Pad& pad,
                                                  const CopiedSamples& copied,
                                                  const std::filesystem::path& project_folder);

}  // namespace tessel::instruments
