// A clip-mode pad's sample as a warped, looping session clip that follows the set's tempo.
#include <algorithm>
#include <cmath>

#include "clips/audio_clip.h"

#include "clips/midi_clip.h"
#include "common/saturating.h"
#include "document/template_paths.h"
#include "samples/sample_name.h"
#include "samples/sample_ref.h"
#include "samples/split_pitch.h"
#include "samples/warp_markers.h"

namespace tessel {
namespace {

// Where the clip sits in its sample and how the warp map stretches the sample.
struct ClipSpan {
  std::int64_t duration = 0;  // frames the warp map spans (SampleRef's default duration)
  double seconds = 0;         // time of the second warp marker
  double beats = 0;           // beat of the second warp marker
  double start = 0, end = 0;  // clip start and end, in beats
};

// Returns the span of a clip over `total` frames of a sample at `rate`.
ClipSpan measured_span(const PadSettings& pad, std::int64_t start, std::int64_t end, std::int64_t total,
                       std::uint32_t rate, double tempo) {
  const double seconds = double(total) / rate;
  double beats = double(pad.beat_count);
  if (!(beats >= 1)) {
    beats = std::rint(tempo * seconds / 60);
    if (!(beats >= 1)) beats = 1;
  }
  return {total, seconds, beats, (double(start) * beats) / double(total), (double(end) * beats) / double(total)};
}

// Returns the span of a clip whose sample has no frames to stretch (an empty "data" chunk, or no
// frame count and no length): a clip of beatcount beats, or one beat, lasting that long at `tempo`.
ClipSpan empty_span(const PadSettings& pad, double tempo) {
  const std::int64_t given = pad.beat_count;
  const double beats = given >= 1 ? double(given) : 1.0;
  return {0, beats * 60 / tempo, beats, 0, beats};
}

ClipSpan clip_span(const PadSettings& pad, const SampleInfo& info, double tempo) {
  const std::int64_t start = pad.sample_start;
  const std::int64_t length = pad.sample_length;
  const auto frames = info.frame_count ? std::optional(std::int64_t(*info.frame_count)) : std::nullopt;
  const std::int64_t end = length != 0 ? saturating_add(start, length) : frames.value_or(0);
  const std::int64_t total = frames.value_or(end);
  if (total <= 0) return empty_span(pad, tempo);
  return measured_span(pad, start, end, total, info.sample_rate, tempo);
}

}  // namespace

Result<Fragment> build_audio_clip(Fragment clip, const PadSettings& pad, const MeasuredSample& sample,
                                  const std::filesystem::path& project_folder, double tempo) {
  const Element root = clip.root();
  if (!sample.measure) return fail(sample.measure.error());
  const SampleInfo* info = &sample.measure->info;
  const ClipSpan span = clip_span(pad, *info, usable_tempo(tempo));

  if (auto done = write_sample_ref(element_at(root, paths::audio_clip::sample_ref), sample.path, project_folder,
                                   sample.measure->modified, span.duration, info->sample_rate);
      !done) {
    return fail(done.error());
  }
  write_warp_markers(element_at(root, paths::audio_clip::warp_markers), span.seconds, span.beats);

  const auto [coarse, fine] = split_pitch(pad.pitch);
  set_value(root, paths::audio_clip::is_warped, Value::flag(true));
  set_value(root, paths::audio_clip::warp_mode, Value(0));
  set_value(root, paths::audio_clip::pitch_coarse, Value(coarse));
  set_value(root, paths::audio_clip::pitch_fine, Value(fine));
  set_value(root, paths::audio_clip::sample_volume, Value(std::pow(10.0, pad.volume_db.value / 20)));
  set_value(root, paths::audio_clip::launch_mode, Value(2));
  set_value(root, paths::audio_clip::has_user_onsets, Value::flag(false));
  set_value(root, paths::clip::current_start, Value(span.start));
  set_value(root, paths::clip::current_end, Value(span.end));
  set_loop(root, span.start, span.end);
  set_value(root, paths::clip::name, Value(sample_name(sample.path)));
  return clip;
}

}  // namespace tessel
