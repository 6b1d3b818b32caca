// How long one trigger of a pad sounds when it plays its sample once through.
#include <algorithm>
#include <cmath>

#include "instruments/builders.h"
#include "instruments/sample_file.h"

namespace tessel {
namespace {

// Returns the measured length in frames and the rate of a copied sample, or nothing.
std::optional<std::pair<std::uint64_t, std::uint32_t>> measured(const CopiedSamples& copied,
                                                                 const std::string& name) {
  const auto sample = copied.find(name);
  if (sample == copied.end()) return std::nullopt;
  const auto info = read_sample_info(sample->second);
  if (!info || !info->frame_count) return std::nullopt;
  return std::pair{*info->frame_count, info->sample_rate};
}

// Returns the seconds the pad's samples play: the longest asset in full, or the pad's own
// sample from samstart for samlen frames.
double played_seconds(const Pad& pad, const PadSettings& settings, const CopiedSamples& copied) {
  double seconds = 0;
  if (!pad.assets.empty()) {
    for (const Asset& asset : pad.assets) {
      if (const auto m = measured(copied, asset.sample)) seconds = std::max(seconds, double(m->first) / m->second);
    }
    return seconds;
  }
  const auto m = measured(copied, pad.sample);
  if (!m) return seconds;
  const auto frames = std::int64_t(m->first);  // at most 2^32: fits
  const std::int64_t start = std::clamp<std::int64_t>(settings.sample_start, 0, frames);
  const std::int64_t rest = frames - start;
  const std::int64_t length = settings.sample_length;
  const std::int64_t played = length >= 1 ? std::min(rest, length) : rest;
  return std::max(seconds, double(played) / m->second);
}

}  // namespace

std::optional<double> one_shot_length(const Pad& pad, const PadSettings& settings, const CopiedSamples& copied,
                                      double tempo) {
  if (settings.trigger_type != 0 || settings.cell_mode != CellMode::sample || settings.loop_mode != 0) {
    return std::nullopt;
  }
  const double seconds = played_seconds(pad, settings, copied);
  if (!(seconds > 0)) return std::nullopt;
  const double octaves = double(settings.pitch) / 1000 / 12;
  const double beats = instruments::usable_tempo(tempo) * (seconds / std::exp2(octaves)) / 60;
  // An absurd pitch overflows the ratio to 0 or infinity: such a pad has no usable length.
  if (!std::isfinite(beats) || !(beats > 0)) return std::nullopt;
  return beats;
}

}  // namespace tessel
