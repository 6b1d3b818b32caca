// One MultiSamplePart: a sample placed on a key and velocity range, the zone every Simpler and
// Sampler holds.
#pragma once

#include <cstdint>
#include <filesystem>

#include "common/result.h"
#include "document/xml_tree.h"
#include "samples/measured_samples.h"

namespace tessel {

// Where one sample sits in an instrument.
struct SampleZone {
  std::int64_t key_min = 0, key_max = 127;
  std::int64_t vel_min = 1, vel_max = 127;
  std::int64_t root_key = 60;
  std::int64_t sample_start = 0;
  std::int64_t sample_length = 0;  // 0: to the end of the sample
};

// A built MultiSamplePart and the sample rate measured for its sample.
struct SamplePart {
  Fragment part;  // a MultiSamplePart
  std::uint32_t sample_rate = 44100;
};

// Returns a MultiSamplePart for `sample` placed by `zone`, with the measured sample rate; fails
// with the sample's measuring error.
Result<SamplePart> build_sample_part(Element sample_part_template, const MeasuredSample& sample,
                                     const std::filesystem::path& project_folder, const SampleZone& zone);

}  // namespace tessel
