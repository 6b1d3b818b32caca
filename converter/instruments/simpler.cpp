// The plain Simpler: one sample over the whole keyboard, with the pad's start, length and loop.
#include <algorithm>

#include "instruments/builders.h"

namespace tessel::instruments {
namespace {

// Sets the device's loop switch and, for a looping pad, the part's sustain loop.
Result<void> apply_loop(Element device, Element part, const Pad& pad) {
  const std::int64_t mode = param_int(pad.params, "loopmodes", 0);
  if (auto done = set_value(device, "Player/LoopModulators/LoopOn/Manual", Value::flag(mode >= 1)); !done) {
    return done;
  }
  if (mode < 1) return {};
  if (auto done = set_value(part, "SustainLoop/Mode", Value(std::min<std::int64_t>(mode, 2))); !done) return done;
  if (auto done = set_value(part, "SustainLoop/Start", Value(param_int(pad.params, "loopstart", 0))); !done) {
    return done;
  }
  if (const std::int64_t end = param_int(pad.params, "loopend", 0); end >= 1) {
    return set_value(part, "SustainLoop/End", Value(end));
  }
  return {};
}

}  // namespace

std::int64_t pad_root_key(const Pad& pad) {
  const std::int64_t root = param_int(pad.params, "rootnote", 0);
  return root >= 1 ? root : 60;
}

Result<Fragment> build_plain_part(Element device, const DeviceTemplates& templates, const Pad& pad,
                                  const std::filesystem::path& sample,
                                  const std::filesystem::path& project_folder) {
  SampleZone zone;
  zone.root_key = pad_root_key(pad);
  zone.sample_start = param_int(pad.params, "samstart", 0);
  zone.sample_length = param_int(pad.params, "samlen", 0);
  auto built = build_sample_part(templates.sample_part.root(), sample, project_folder, zone);
  if (!built) return fail(built.error());
  if (auto done = apply_loop(device, built->part.root(), pad); !done) return fail(done.error());
  return std::move(built->part);
}

}  // namespace tessel::instruments
