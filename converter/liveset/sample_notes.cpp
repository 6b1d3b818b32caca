// Notes on a pad's samples as they measured.
#include "liveset/sample_notes.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "files/path_text.h"

namespace tessel {

// Zones may share a sample, so the names are gathered, sorted and made unique first; a shared
// sample is noted once, and the notes come out in name order.
void note_unmeasured_samples(PadIndex index, const PadSettings& pad, const MeasuredSamples& samples,
                             ConversionNotes& notes) {
  std::vector<std::string_view> names;
  if (pad.multisample()) {
    for (const ZoneSettings& zone : pad.zones) names.push_back(zone.sample);
  } else {
    names.push_back(pad.sample);
  }
  // std::unique removes only neighbouring duplicates, so the sort has to come first.
  std::ranges::sort(names);
  names.erase(std::unique(names.begin(), names.end()), names.end());
  for (const std::string_view name : names) {
    const auto sample = samples.find(std::string(name));
    // A sample that was not copied or has no measurement gets no note here; the check also keeps
    // the reads of `measure` below valid.
    if (sample == samples.end() || !sample->second.measure) continue;
    const std::string file = path_text(sample->second.path.filename());
    // The duration needs the frame count: 66150 frames at 44100 per second print as "1.500". Such
    // a sample then leaves at the frame count check below, so it gets at most one note.
    if (const SampleInfo& info = sample->second.measure->info; info.declares_more && info.frame_count) {
      char seconds[32];
      std::snprintf(seconds, sizeof seconds, "%.3f", double(*info.frame_count) / info.sample_rate);
      notes.push_back({index, file + " declares more audio than it holds; measured as " + seconds + " s"});
    }
    if (sample->second.measure->info.frame_count) continue;
    notes.push_back({index, file +
                                (sample->second.measure->info.wav ? " holds no audio data that can be measured"
                                                                  : " is not a WAV file") +
                                "; its length is taken as unknown"});
  }
}

void note_positions_outside(PadIndex index, const PadSettings& pad, const MeasuredSamples& samples,
                            ConversionNotes& notes) {
  // Clip-mode pads and pads with several samples are passed over, whatever their positions.
  if (pad.multisample() || pad.cell_mode == CellMode::clip) return;
  const auto sample = samples.find(pad.sample);
  if (sample == samples.end() || !sample->second.measure || !sample->second.measure->info.frame_count) return;
  const auto frames = static_cast<std::int64_t>(*sample->second.measure->info.frame_count);
  // Built only for a note: almost every pad has none.
  const auto where = [&] {
    return path_text(sample->second.path.filename()) + ", which has " + std::to_string(frames) +
           " frames; kept as it stands";
  };
  // The position just past the last frame still counts as inside: with 1000 frames, 0 and 1000
  // pass, while -1 and 1001 are outside.
  const auto outside = [&](std::int64_t position) { return position < 0 || position > frames; };
  const auto note = [&](std::string_view what, std::int64_t position) {
    if (outside(position))
      notes.push_back({index, std::string(what) + " " + std::to_string(position) + " is outside " + where()});
  };
  note("sample start", pad.sample_start);
  if (pad.cell_mode == CellMode::slice) {
    // Slices share one note with their count, so a pad with many stray slices does not flood the
    // list.
    const auto count = std::ranges::count_if(pad.slices, outside);
    if (count != 0) {
      notes.push_back({index, counted(static_cast<std::uint64_t>(count), "slice position") + " outside " + where()});
    }
  } else if (loops(pad.loop_mode)) {
    note("loop start", pad.loop_start);
    // A loop end below 1 gets no note, not even a negative one.
    if (pad.loop_end >= 1) note("loop end", pad.loop_end);
  }
}

}  // namespace tessel
