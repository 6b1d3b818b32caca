// One MultiSamplePart: a sample placed on a key and velocity range, shared by every shape of
// instrument.
#include <algorithm>

#include "devices/sample_part.h"

#include "common/saturating.h"
#include "samples/sample_name.h"
#include "samples/sample_ref.h"

namespace tessel {
namespace {

// Writes a key or velocity range clamped to 0 … 127, with no crossfade zone.
Result<void> write_range(Element part, std::string_view range, std::int64_t min, std::int64_t max) {
  const std::int64_t low = std::clamp<std::int64_t>(min, 0, 127);
  const std::int64_t high = std::clamp<std::int64_t>(max, 0, 127);
  const std::string prefix(range);
  for (const auto& [field, value] : {std::pair{"/Min", low}, {"/Max", high}, {"/CrossfadeMin", low},
                                     {"/CrossfadeMax", high}}) {
    if (auto done = set_value(part, prefix + field, Value(value)); !done) return done;
  }
  return {};
}

}  // namespace

Result<SamplePart> build_sample_part(Element sample_part_template, const MeasuredSample& sample,
                                     const std::filesystem::path& project_folder, const SampleZone& zone) {
  Fragment copy = Fragment::copy_beside(sample_part_template);
  const Element part = copy.root();
  auto slice_points = require_path(part, "SlicePoints");
  if (!slice_points) return fail(slice_points.error());
  clear_children(*slice_points);

  if (!sample.measure) return fail(sample.measure.error());
  const SampleInfo* info = &sample.measure->info;
  const std::int64_t end = zone.sample_length != 0
                               ? saturating_add(zone.sample_start, zone.sample_length)
                               : std::int64_t(info->frame_count.value_or(0));
  const std::pair<const char*, Value> fields[] = {
      {"Name", Value(sample_name(sample.path))},
      {"RootKey", Value(zone.root_key)},
      {"SampleStart", Value(zone.sample_start)},
      {"SampleEnd", Value(end)},
  };
  for (const auto& [path, value] : fields) {
    if (auto done = set_value(part, path, value); !done) return fail(done.error());
  }
  if (auto done = write_range(part, "KeyRange", zone.key_min, zone.key_max); !done) return fail(done.error());
  if (auto done = write_range(part, "VelocityRange", zone.vel_min, zone.vel_max); !done) {
    return fail(done.error());
  }

  auto sample_ref = require_path(part, "SampleRef");
  if (!sample_ref) return fail(sample_ref.error());
  const std::int64_t duration = info->frame_count ? std::int64_t(*info->frame_count) : end;
  if (auto done = write_sample_ref(*sample_ref, sample.path, project_folder, sample.measure->modified, duration,
                                    info->sample_rate); !done) {
    return fail(done.error());
  }
  return SamplePart{std::move(copy), info->sample_rate};
}

}  // namespace tessel
