// One MultiSamplePart: a sample placed on a key and velocity range, shared by every shape of
// instrument.
#include <algorithm>

#include "devices/sample_part.h"

#include "common/saturating.h"
#include "document/template_paths.h"
#include "samples/sample_name.h"
#include "samples/sample_ref.h"

namespace tessel {
namespace {

// The four elements of a key or velocity range.
struct RangePaths {
  TemplatePath min, max, crossfade_min, crossfade_max;
};

constexpr RangePaths kKeyRange{paths::sample_part::key_min, paths::sample_part::key_max,
                               paths::sample_part::key_crossfade_min, paths::sample_part::key_crossfade_max};
constexpr RangePaths kVelocityRange{paths::sample_part::velocity_min, paths::sample_part::velocity_max,
                                    paths::sample_part::velocity_crossfade_min,
                                    paths::sample_part::velocity_crossfade_max};

// Writes a key or velocity range clamped to 0 … 127, with no crossfade zone.
void write_range(Element part, const RangePaths& range, std::int64_t min, std::int64_t max) {
  // Each bound is clamped on its own, so -5 to 200 becomes 0 to 127. Bounds given in reverse order
  // are not swapped.
  const std::int64_t low = std::clamp<std::int64_t>(min, 0, 127);
  const std::int64_t high = std::clamp<std::int64_t>(max, 0, 127);
  set_value(part, range.min, Value(low));
  set_value(part, range.max, Value(high));
  // The crossfade bounds repeat the range's own bounds, which leaves a fade width of zero at both
  // ends.
  set_value(part, range.crossfade_min, Value(low));
  set_value(part, range.crossfade_max, Value(high));
}

}  // namespace

Result<SamplePart> build_sample_part(Element sample_part_template, const MeasuredSample& sample,
                                     const std::filesystem::path& project_folder, const SampleZone& zone) {
  // The measurement is tested before anything is copied, since the frame count and sample rate
  // below come from it.
  if (!sample.measure) return fail(sample.measure.error());
  const SampleInfo* info = &sample.measure->info;
  // The copy waits in the template's document, so that document must outlive it. An early return
  // destroys the fragment and takes the copy out again.
  Fragment copy = Fragment::copy_beside(sample_part_template);
  const Element part = copy.root();
  clear_children(element_at(part, paths::sample_part::slice_points));

  // Start 1000 with length 500 ends at 1500. Length 0 runs to the measured frame count, or to 0
  // when that is unknown. The addition saturates because a huge start plus length would overflow.
  const std::int64_t end = zone.sample_length != 0 ? saturating_add(zone.sample_start, zone.sample_length)
                                                   : std::int64_t(info->frame_count.value_or(0));
  set_value(part, paths::sample_part::name, Value(sample_name(sample.path)));
  set_value(part, paths::sample_part::root_key, Value(zone.root_key));
  set_value(part, paths::sample_part::sample_start, Value(zone.sample_start));
  set_value(part, paths::sample_part::sample_end, Value(end));
  write_range(part, kKeyRange, zone.key_min, zone.key_max);
  write_range(part, kVelocityRange, zone.vel_min, zone.vel_max);

  // The sample reference gets the length of the whole sample, not of the zone: with 48000 frames
  // and a zone ending at 1500, it is 48000. The zone's end stands in only when the frame count is
  // unknown.
  const std::int64_t duration = info->frame_count ? std::int64_t(*info->frame_count) : end;
  if (auto done = write_sample_ref(element_at(part, paths::sample_part::sample_ref), sample.path, project_folder,
                                   sample.measure->modified, duration, info->sample_rate);
      !done) {
    return fail(done.error());
  }
  return SamplePart{std::move(copy), info->sample_rate};
}

}  // namespace tessel
