// The sliced Simpler: one sample cut at the pad's slice positions, optionally warped so the whole
// sample lasts the pad's beat count.
#include "devices/slicing.h"

#include "common/saturating.h"
#include "devices/sample_part.h"
#include "document/template_paths.h"
#include "samples/warp_markers.h"

namespace tessel {
namespace {

// Pins the whole sample (`frames` at `rate`) to `beats` and switches warping on.
void warp_to_beats(Element part, std::int64_t frames, std::uint32_t rate, std::int64_t beats) {
  write_warp_markers(element_at(part, paths::sample_part::warp_markers), double(frames) / rate, double(beats));
  set_value(part, paths::sample_part::is_warped, Value::flag(true));
  set_value(part, paths::sample_part::warp_mode, Value(0));
}

}  // namespace

Result<Fragment> build_sliced_part(Element device, const DeviceTemplates& templates, const PadSettings& pad,
                                   const MeasuredSample& sample, const std::filesystem::path& project_folder) {
  if (!sample.measure) return fail(sample.measure.error());
  const SampleInfo* info = &sample.measure->info;
  const std::vector<std::int64_t>& slices = pad.slices;
  const std::int64_t first = slices.front();
  const std::int64_t end = info->frame_count ? std::int64_t(*info->frame_count) : saturating_add(slices.back(), 1);

  SampleZone zone;
  zone.root_key = pad.root_key;
  zone.sample_start = first;
  zone.sample_length = saturating_sub(end, first);
  auto built = build_sample_part(templates.sample_part.root(), sample, project_folder, zone);
  if (!built) return fail(built.error());
  const Element part = built->part.root();
  const std::uint32_t rate = built->sample_rate;

  set_value(device, paths::device::playback_mode, Value(2));
  // A beat count below 1 cannot place a warp marker after the start: treat it as not given.
  if (pad.beat_count >= 1) warp_to_beats(part, end, rate, pad.beat_count);
  set_value(part, paths::sample_part::slicing_style, Value(3));
  const Element manual = element_at(part, paths::sample_part::manual_slice_points);
  for (const std::int64_t position : slices) {
    append_element(
        manual, "SlicePoint",
        {{"TimeInSeconds", Value(double(position) / rate)}, {"Rank", Value(0)}, {"NormalizedEnergy", Value(1)}});
  }
  return std::move(built->part);
}

}  // namespace tessel
