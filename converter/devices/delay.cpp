// The preset's delay carried over to the set's Delay device: feedback, ping-pong, the delay time
// (synced to the nearest step choice, or free), and the filter band.
#include "devices/delay.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "devices/filter.h"
#include "document/template_paths.h"

namespace tessel {
namespace {

// Delay times of the preset's musical time index, in sixteenth notes.
constexpr std::array<double, 12> kTimeTable = {0.25, 0.5, 1, 4.0 / 3, 1.5, 2, 8.0 / 3, 3, 4, 16.0 / 3, 8, 16};
// The Delay device's synced step choices, in sixteenth notes.
constexpr std::array<double, 8> kSyncedSteps = {1, 2, 3, 4, 5, 6, 8, 16};
// A step choice qualifies within a third of its length (plus a margin for rounding).
constexpr double kMaxDeviation = 0.33333333433333334;

// The parameters of one delay line side.
struct DelaySide {
  TemplatePath sync, synced_sixteenth, offset, time, simple_delay_time;
};

constexpr DelaySide kSides[] = {
    {paths::delay::sync_l, paths::delay::synced_sixteenth_l, paths::delay::offset_l, paths::delay::time_l,
     paths::delay::simple_delay_time_l},
    {paths::delay::sync_r, paths::delay::synced_sixteenth_r, paths::delay::offset_r, paths::delay::time_r,
     paths::delay::simple_delay_time_r},
};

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

void apply_time(Element delay, const DelaySettings& settings, double tempo) {
  const double sixteenths = kTimeTable[std::size_t(settings.time_index)];
  const auto step = nearest_step(sixteenths);
  const double seconds = ((sixteenths * 0.25) * 60) / tempo;
  for (const DelaySide& side : kSides) {
    set_value(delay, side.sync, Value::flag(step.has_value()));
    if (step) {
      set_value(delay, side.synced_sixteenth, Value(step->first));
      set_value(delay, side.offset, Value(step->second));
    } else {
      set_value(delay, side.time, Value(seconds));
      set_value(delay, side.simple_delay_time, Value(seconds * 1000));
    }
  }
}

void apply_filter_band(Element delay, const DelaySettings& settings) {
  const double position = settings.cutoff;
  const bool on = settings.filter_on && position != 0;
  set_value(delay, paths::delay::filter_on, Value::flag(on));
  if (!on) return;
  const FilterBand band = filter_band(position);
  const double centre = std::clamp(std::sqrt(band.low * band.high), 50.0, 18000.0);
  const double octaves = std::clamp(std::log2(band.high / band.low), 0.5, 9.0);
  set_value(delay, paths::delay::filter_frequency, Value(centre));
  set_value(delay, paths::delay::filter_bandwidth, Value(octaves));
}

}  // namespace

void apply_delay(Element delay, const DelaySettings& settings, double tempo) {
  set_value(delay, paths::delay::feedback, Value(settings.feedback));
  set_value(delay, paths::delay::ping_pong, Value::flag(settings.ping_pong));
  set_value(delay, paths::delay::link, Value::flag(true));
  if (settings.beat_sync) apply_time(delay, settings, usable_tempo(tempo));
  apply_filter_band(delay, settings);
}

}  // namespace tessel
