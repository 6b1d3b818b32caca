// The plain Simpler: one sample over the whole keyboard, with the pad's start, length and loop.
#include <algorithm>

#include "devices/simpler.h"

#include "devices/sample_part.h"

namespace tessel {
namespace {

// Sets the device's loop switch and, for a looping pad, the part's sustain loop.
Result<void> apply_loop(Element device, Element part, const PadSettings& pad) {
  const std::int64_t mode = pad.loop_mode;
  if (auto done = set_value(device, "Player/LoopModulators/LoopOn/Manual", Value::flag(mode >= 1)); !done) {
    return done;
  }
  if (mode < 1) return {};
  if (auto done = set_value(part, "SustainLoop/Mode", Value(std::min<std::int64_t>(mode, 2))); !done) return done;
  if (auto done = set_value(part, "SustainLoop/Start", Value(pad.loop_start)); !done) return done;
  if (pad.loop_end >= 1) return set_value(part, "SustainLoop/End", Value(pad.loop_end));
  return {};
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
  if (auto done = apply_loop(device, built->part.root(), pad); !done) return fail(done.error());
  return std::move(built->part);
}

}  // namespace tessel
