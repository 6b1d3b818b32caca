#include "samples/measured_samples.h"

#include "files/file_status.h"

namespace tessel {
namespace {

// Returns the file's modification time in whole seconds since 1970, 0 for earlier times.
Result<std::int64_t> modification_seconds(const std::filesystem::path& path) {
  const Result<FileStatus> status = file_status(path);
  if (!status) return fail(status.error());
  return status->modified_seconds;
}

}  // namespace

Result<SampleMeasure> measure_sample(const std::filesystem::path& path) {
  auto info = read_sample_info(path);
  if (!info) return fail(info.error());
  auto modified = modification_seconds(path);
  if (!modified) return fail(modified.error());
  return SampleMeasure{*info, *modified};
}

MeasuredSamples measure_samples(const CopiedSamples& copied) {
  MeasuredSamples measured;
  for (const auto& [name, path] : copied) measured.emplace(name, MeasuredSample{path, measure_sample(path)});
  return measured;
}

}  // namespace tessel
