// Each copied sample measured once, with its modification time, for the builders.
#include "samples/measured_samples.h"

#include <map>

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
  // Several names may lead to one copy; each copy is measured once.
  std::map<std::filesystem::path, Result<SampleMeasure>> by_copy;
  MeasuredSamples measured;
  for (const auto& [name, path] : copied) {
    auto known = by_copy.find(path);
    if (known == by_copy.end()) known = by_copy.emplace(path, measure_sample(path)).first;
    measured.emplace(name, MeasuredSample{path, known->second});
  }
  return measured;
}

}  // namespace tessel
