// What converting one preset gives: the set written and what a person and the app are told of it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "liveset/build_live_set.h"
#include "preset/conversion_notes.h"

namespace tessel {

struct ConversionSummary {
  std::filesystem::path set_path;
  std::string tempo;  // globtempo exactly as stored
  std::vector<std::string> missing_samples;
  std::vector<std::string> silent_tracks;
  std::uint64_t scenes = 0;
  std::uint64_t dropped_notes = 0;
  std::uint64_t pad_count = 0;
  ConversionNotes notes;       // what did not carry over as it stands
  std::vector<PadReport> kit;  // every pad, ascending, as the set plays it
  // The set in the project was already the one this conversion would write, and nothing was
  // written; the rest is what the record kept of the conversion that wrote it.
  bool unchanged = false;
};

}  // namespace tessel
