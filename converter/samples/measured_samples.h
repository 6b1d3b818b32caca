// The copied samples as the builders see them: where each copy lies and what measuring it once,
// right after copying, found. Builders read nothing from disk; they work from these values.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "common/result.h"
#include "samples/copied_samples.h"
#include "samples/sample_file.h"

namespace tessel {

// What the set needs to know of one sample file.
struct SampleMeasure {
  SampleInfo info;            // frame count and rate from the WAV header
  std::int64_t modified = 0;  // modification time, whole seconds since 1970 (0 for earlier)
};

// One copied sample: its copy's path and its measure, or the error measuring it gave. The error
// is kept, not raised, so that only a builder that plays the sample fails on it.
struct MeasuredSample {
  std::filesystem::path path;
  Result<SampleMeasure> measure;
};

// Sample name → the measured copy. A sample counts as present exactly when its name is a key.
using MeasuredSamples = std::map<std::string, MeasuredSample>;

// Returns the measure of the file at `path`, or the error naming the file.
Result<SampleMeasure> measure_sample(const std::filesystem::path& path);

// Returns every copied sample with its measure.
MeasuredSamples measure_samples(const CopiedSamples& copied);

}  // namespace tessel
