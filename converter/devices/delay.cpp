// The preset's delay carried over to the set's Delay device: feedback, ping-pong, the delay time
// (synced to the nearest step choice, or free), and the filter band.
#include "devices/delay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "devices/filter.h"

namespace tessel {
namespace {

// Delay times of the preset's musical time index, in sixteenth notes.
constexpr std::array<double, 12> kTimeTable = {0.25, 0.5, 1, 4.0 / 3, 1.5, 2, 8.0 / 3, 3, 4, 16.0 / 3, 8, 16};
// The Delay device's synced step choices, in sixteenth notes.
constexpr std::array<double, 8> kSyncedSteps = {1, 2, 3, 4, 5, 6, 8, 16};
// A step choice qualifies within a third of its length (plus a margin for rounding).
constexpr double kMaxDeviation = 0.33333333433333334;

Result<void> set_manual(Element delay, std::string_view name, const Value& value) {
  return set_value(delay, std::string(name) + "/Manual", value);
}

// Sets the Manual value of each named parameter of one delay line side ("L" or "R").
Result<void> set_side(Element delay, std::string_view side,
                      std::initializer_list<std::pair<std::string_view, Value>> fields) {
  for (const auto& [name, value] : fields) {
    if (auto done = set_manual(delay, std::string(name) + std::string(side), value); !done) return done;
  }
  return {};
}

// Returns the synced step index nearest to `sixteenths` and its deviation, or nothing when no
// step is within a third of it.
std::optional<std::pair<std::int64_t, double>> nearest_step(double sixteenths) {
  std::optional<std::pair<std::int64_t, double>> best;
  for (std::size_t index = 0; index < kSyncedSteps.size(); ++index) {
    const double deviation = sixteenths / kSyncedSteps[index] - 1;
    if (std::abs(deviation) > kMaxDeviation) continue;
    if (!best || std::abs(deviation) < std::abs(best->second)) best = std::pair{std::int64_t(index), deviation};
  }
  return best;
}

Result<void> apply_time(Element delay, const DelaySettings& settings, double tempo) {
  const double sixteenths = kTimeTable[std::size_t(settings.time_index)];
  const auto step = nearest_step(sixteenths);
  const double seconds = ((sixteenths * 0.25) * 60) / tempo;
  for (const std::string_view side : {"L", "R"}) {
    auto done = step ? set_side(delay, side,
                                {{"DelayLine_Sync", Value::flag(true)},
                                 {"DelayLine_SyncedSixteenth", Value(step->first)},
                                 {"DelayLine_Offset", Value(step->second)}})
                     : set_side(delay, side,
                                {{"DelayLine_Sync", Value::flag(false)},
                                 {"DelayLine_Time", Value(seconds)},
                                 {"DelayLine_SimpleDelayTime", Value(seconds * 1000)}});
    if (!done) return done;
  }
  return {};
}

Result<void> apply_filter_band(Element delay, const DelaySettings& settings) {
  const double position = double(settings.cutoff) / 1000;
  const bool on = settings.filter_on && position != 0;
  if (auto done = set_manual(delay, "Filter_On", Value::flag(on)); !done || !on) return done;
  const FilterBand band = filter_band(position);
  const double centre = std::clamp(std::sqrt(band.low * band.high), 50.0, 18000.0);
  const double octaves = std::clamp(std::log2(band.high / band.low), 0.5, 9.0);
  if (auto done = set_manual(delay, "Filter_Frequency", Value(centre)); !done) return done;
  return set_manual(delay, "Filter_Bandwidth", Value(octaves));
}

}  // namespace

Result<void> apply_delay(Element delay, const DelaySettings& settings, double tempo) {
  const double feedback = std::clamp(double(settings.feedback) / 1000, 0.0, 0.95);
  if (auto done = set_manual(delay, "Feedback", Value(feedback)); !done) return done;
  if (auto done = set_manual(delay, "DelayLine_PingPong", Value::flag(settings.ping_pong)); !done) return done;
  if (auto done = set_manual(delay, "DelayLine_Link", Value::flag(true)); !done) return done;
  if (settings.beat_sync) {
    if (auto done = apply_time(delay, settings, usable_tempo(tempo)); !done) return done;
  }
  return apply_filter_band(delay, settings);
}

}  // namespace tessel
