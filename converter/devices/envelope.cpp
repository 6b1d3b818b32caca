// The pad's amplitude envelope: the classic ADSR, or for one-shot pads the one-shot fade-in.
#include <algorithm>

#include "devices/envelope.h"

#include "document/template_paths.h"

namespace tessel {
namespace {

// Returns a 0 … 1000 control mapped through a cubic curve onto 0 … `max_seconds` seconds, in ms.
double cubic_ms(std::int64_t control, double max_seconds) {
  const double x = double(control) / 1000;
  return ((x * (x * x)) * max_seconds) * 1000;
}

void apply_one_shot_envelope(Element device, const PadSettings& pad) {
  set_value(device, paths::device::playback_mode, Value(1));
  set_value(device, paths::device::one_shot_sustain_mode, Value(0));
  set_value(device, paths::device::one_shot_fade_in, Value(std::clamp(cubic_ms(pad.attack, 9), 0.0, 2000.0)));
}

void apply_classic_envelope(Element device, const PadSettings& pad) {
  const double sustain = double(pad.sustain) / 1000;
  set_value(device, paths::device::attack, Value(std::max(cubic_ms(pad.attack, 9), 0.1)));
  set_value(device, paths::device::decay, Value(std::max(cubic_ms(pad.decay, 38), 1.0)));
  set_value(device, paths::device::sustain, Value(std::max(sustain, kMinGain)));
  set_value(device, paths::device::release, Value(std::max(cubic_ms(pad.release, 38), 1.0)));
}

}  // namespace

void apply_envelope(Element device, const PadSettings& pad, bool one_shot) {
  return one_shot ? apply_one_shot_envelope(device, pad) : apply_classic_envelope(device, pad);
}

}  // namespace tessel
