// The plain Simpler: one sample over the whole keyboard, with the pad's start, length and loop.
#include <algorithm>

#include "devices/simpler.h"

#include "devices/sample_part.h"
#include "document/template_paths.h"

namespace tessel {
namespace {

// Sets the device's loop switch and, for a looping pad, the part's sustain loop.
void apply_loop(Element device, Element part, const PadSettings& pad) {
  set_value(device, paths::device::loop_on, Value::flag(loops(pad.loop_mode)));
  if (!loops(pad.loop_mode)) return;
  set_value(part, paths::sample_part::loop_mode, Value(pad.loop_mode == LoopMode::forward ? 1 : 2));
  set_value(part, paths::sample_part::loop_start, Value(pad.loop_start));
  if (pad.loop_end >= 1) set_value(part, paths::sample_part::loop_end, Value(pad.loop_end));
}

}  // namespace

Result<Fragment> build_plain_part(Element device, const DeviceTemplates& templates, const PadSettings& pad,
                                  const MeasuredSample& sample, const std::filesystem::path& project_folder) {
  SampleZone zone;
  zone.root_key = pad.root_key;
  zone.sample_start = pad.sample_start;
  zone.sample_length = pad.sample_length;
  auto built = build_sample_part(templates.sample_part.root(), sample, project_folder, zone);
  if (!built) return fail(built.error());
  apply_loop(device, built->part.root(), pad);
  return std::move(built->part);
}

}  // namespace tessel
