// Assembles the Live set of one preset: a track per pad (or a kit track with a Drum Rack for the
// pads that play as one note), scenes, clips, instruments, tempo and the Delay return, all from
// fresh copies of the templates.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"
#include "document/templates.h"
#include "document/xml_tree.h"
#include "liveset/pad_report.h"
#include "preset/conversion_notes.h"
#include "preset/model.h"
#include "samples/measured_samples.h"

namespace tessel {

struct LiveSetBuild {
  pugi::xml_document document;  // root element Ableton
  std::vector<std::string> silent_tracks;
  std::uint64_t scene_count = 0;
  std::uint64_t dropped_notes = 0;
  ConversionNotes notes;        // what did not carry over as it stands
  std::vector<PadReport> pads;  // ascending pad index
};

// How the set lays the pads out.
struct BuildOptions {
  // When present, the pads that play as one note go into one Drum Rack on a first track of this
  // name; the others keep their own tracks.
  std::optional<std::string> kit_name;
};

// Returns the finished set of `preset`, whose samples were copied into `project_folder`.
Result<LiveSetBuild> build_live_set(const Preset& preset, const std::filesystem::path& project_folder,
                                    const MeasuredSamples& samples, const BuildOptions& options = {});

// The same, from the given template documents instead of the ones compiled in.
Result<LiveSetBuild> build_live_set(const EmbeddedTemplates& sources, const Preset& preset,
                                    const std::filesystem::path& project_folder, const MeasuredSamples& samples,
                                    const BuildOptions& options = {});

}  // namespace tessel
