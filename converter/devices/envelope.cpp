// The pad's amplitude envelope: the classic ADSR, or for one-shot pads the one-shot fade-in.
#include "devices/envelope.h"

#include <algorithm>

#include "document/template_paths.h"

namespace tessel {
namespace {

void apply_one_shot_envelope(Element device, const PadSettings& pad) {
  set_value(device, paths::device::playback_mode, Value(1));
  set_value(device, paths::device::one_shot_sustain_mode, Value(0));
  // A negative attack becomes 0 and one of 3000 ms becomes 2000. The pad's decay, sustain and
  // release are not used in this mode.
  set_value(device, paths::device::one_shot_fade_in, Value(std::clamp(pad.attack_ms, 0.0, kMaxFadeInMs)));
}

void apply_classic_envelope(Element device, const PadSettings& pad) {
  // The times have floors: an attack of 0 ms is written as 0.1, a decay or release of 0 ms as 1.
  set_value(device, paths::device::attack, Value(std::max(pad.attack_ms, 0.1)));
  set_value(device, paths::device::decay, Value(std::max(pad.decay_ms, 1.0)));
  set_value(device, paths::device::sustain, Value(std::max(pad.sustain, kMinGain)));
  set_value(device, paths::device::release, Value(std::max(pad.release_ms, 1.0)));
}

}  // namespace

// Only one set of parameters is written; the other keeps what the device already holds.
void apply_envelope(Element device, const PadSettings& pad, bool one_shot) {
  return one_shot ? apply_one_shot_envelope(device, pad) : apply_classic_envelope(device, pad);
}

}  // namespace tessel
