// The pad's amplitude envelope: the classic ADSR, or for one-shot pads the one-shot fade-in.
#include <algorithm>

#include "devices/envelope.h"

namespace tessel {
namespace {

// Returns a 0 … 1000 control mapped through a cubic curve onto 0 … `max_seconds` seconds, in ms.
double cubic_ms(std::int64_t control, double max_seconds) {
  const double x = double(control) / 1000;
  return ((x * (x * x)) * max_seconds) * 1000;
}

Result<void> apply_one_shot_envelope(Element device, const PadSettings& pad) {
  const std::pair<const char*, Value> fields[] = {
      {"Globals/PlaybackMode", Value(1)},
      {"VolumeAndPan/OneShotEnvelope/SustainMode/Manual", Value(0)},
      {"VolumeAndPan/OneShotEnvelope/FadeInTime/Manual",
       Value(std::clamp(cubic_ms(pad.attack, 9), 0.0, 2000.0))},
  };
  for (const auto& [path, value] : fields) {
    if (auto done = set_value(device, path, value); !done) return done;
  }
  return {};
}

Result<void> apply_classic_envelope(Element device, const PadSettings& pad) {
  auto envelope = require_path(device, "VolumeAndPan/Envelope");
  if (!envelope) return fail(envelope.error());
  const double sustain = double(pad.sustain) / 1000;
  const std::pair<const char*, Value> fields[] = {
      {"AttackTime/Manual", Value(std::max(cubic_ms(pad.attack, 9), 0.1))},
      {"DecayTime/Manual", Value(std::max(cubic_ms(pad.decay, 38), 1.0))},
      {"SustainLevel/Manual", Value(std::max(sustain, kMinGain))},
      {"ReleaseTime/Manual", Value(std::max(cubic_ms(pad.release, 38), 1.0))},
  };
  for (const auto& [path, value] : fields) {
    if (auto done = set_value(*envelope, path, value); !done) return done;
  }
  return {};
}

}  // namespace

Result<void> apply_envelope(Element device, const PadSettings& pad, bool one_shot) {
  return one_shot ? apply_one_shot_envelope(device, pad) : apply_classic_envelope(device, pad);
}

}  // namespace tessel
