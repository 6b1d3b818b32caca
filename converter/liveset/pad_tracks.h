// The pads' tracks of a set: the kit track first when there is a kit, its Drum Rack holding a
// chain per kit pad, then a track per other pad with its name, mixer, clips and instrument.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "document/templates.h"
#include "document/xml_tree.h"
#include "liveset/kit_plan.h"
#include "liveset/pad_report.h"
#include "liveset/scene_plan.h"
#include "preset/conversion_notes.h"
#include "preset/settings.h"
#include "samples/measured_samples.h"

namespace tessel {

// The pads' samples: what each copy measured, and the project folder that holds the copies.
struct PadSamples {
  const MeasuredSamples& measured;
  const std::filesystem::path& project_folder;
};

// What the pads' tracks add to the account of the set.
struct TrackFindings {
  std::vector<PadReport> pads;             // in the order the pads were built
  std::vector<std::string> silent_tracks;  // the tracks and kit pads that cannot sound, in set order
  ConversionNotes notes;                   // pad by pad, each in the order it was made
};

// Returns the notes of the kit plan, where a kit pad whose sample is missing is said once, with
// its name.
ConversionNotes kit_notes(const KitPlan& kit, const std::map<PadIndex, PadSettings>& pads,
                          const MeasuredSamples& samples);

// Replaces the MIDI and audio tracks of `live_set` with the pads' tracks: the kit track named
// `kit_name` first when `kit` has pads, then a track per pad outside the kit, ascending. Their
// copies are numbered from `next_pointee_id` on.
Result<TrackFindings> add_pad_tracks(Element live_set, const SetTemplates& t,
                                     const std::map<PadIndex, PadSettings>& pads, const PadSamples& samples,
                                     const SongSettings& song, const ScenePlan& plan, const KitPlan& kit,
                                     std::string_view kit_name, std::int64_t& next_pointee_id);

}  // namespace tessel
