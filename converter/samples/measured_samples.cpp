#include "samples/measured_samples.h"

#include <sys/stat.h>

#include <cerrno>

#include "common/text.h"

namespace tessel {
namespace {

// Returns the file's modification time in whole seconds since 1970, 0 for earlier times.
Result<std::int64_t> modification_seconds(const std::filesystem::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return fail(path_text(path) + ": " + system_error_text(errno));
  return status.st_mtim.tv_sec < 0 ? std::int64_t{0} : std::int64_t(status.st_mtim.tv_sec);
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
