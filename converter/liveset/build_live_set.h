// Assembles the Live set of one preset: a track per pad, scenes, clips, instruments, tempo and
// the Delay return, all from fresh copies of the templates.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/result.h"
#include "document/templates.h"
#include "document/xml_tree.h"
#include "preset/conversion_notes.h"
#include "preset/model.h"
#include "samples/measured_samples.h"

namespace tessel {

// One pad of the kit as the set plays it: its grid label, the name of its sample, how its track
// plays ("one-shot", "loop", "slices", "multisample" or "audio clips") and whether no sample of it was found.
struct KitPad {
  PadIndex pad = 0;
  std::string name;
  std::string plays;
  bool missing = false;
};

struct LiveSetBuild {
  pugi::xml_document document;  // root element Ableton
  std::vector<std::string> silent_tracks;
  std::uint64_t scene_count = 0;
  std::uint64_t dropped_notes = 0;
  ConversionNotes notes;    // what did not carry over as it stands
  std::vector<KitPad> kit;  // ascending pad index
};

// Returns the finished set of `preset`, whose samples were copied into `project_folder`.
Result<LiveSetBuild> build_live_set(const Preset& preset, const std::filesystem::path& project_folder,
                                    const MeasuredSamples& samples);

// The same, from the given template documents instead of the ones compiled in.
Result<LiveSetBuild> build_live_set(const EmbeddedTemplates& sources, const Preset& preset,
                                    const std::filesystem::path& project_folder, const MeasuredSamples& samples);

}  // namespace tessel
