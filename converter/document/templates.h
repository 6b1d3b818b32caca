// The Live documents carried in the program and the patterns cut out of them for a build.
// Every build parses fresh copies; nothing is shared between builds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "document/ids.h"
#include "document/template_paths.h"
#include "document/xml_tree.h"

namespace tessel {

// The template documents as compiled into the program, in parse order.
struct EmbeddedTemplates {
  std::string_view live_empty;
  std::string_view simpler_default;
  std::string_view sampler_default;
  std::string_view simpler_with_sample;
  std::string_view audio_clip;
  std::string_view drum_rack;  // parsed only for a build that makes a kit
};

// Returns the documents compiled into this program.
EmbeddedTemplates embedded_templates();

// The device patterns handed to the instrument builders.
struct DeviceTemplates {
  NumberedPattern simpler;  // OriginalSimpler without sample
  NumberedPattern sampler;  // MultiSampler without samples
  Fragment sample_part;     // one MultiSamplePart, which holds no pointee ids
};

// The patterns of a kit's Drum Rack.
struct DrumRackTemplates {
  NumberedPattern rack;    // the DrumGroupDevice with its return chains and no pad chain
  NumberedPattern branch;  // one pad chain (DrumBranch) with no device
};

struct SetTemplates {
  pugi::xml_document document;  // the empty set; becomes the output
  Element live_set;             // its LiveSet element
  Element master_track;         // its MasterTrack, or MainTrack where the set has one
  std::string tempo_target_id;  // the Id of the master tempo's AutomationTarget
  std::vector<Element> delays;  // the Delay devices on its return tracks
  DeviceTemplates devices;
  NumberedPattern audio_clip;
  NumberedPattern midi_clip;
  NumberedPattern midi_track;
  NumberedPattern audio_track;
  Fragment scene;
  std::int64_t first_id = 0;    // NextPointeeId of the empty set
  DrumRackTemplates drum_rack;  // empty until load_drum_rack
};

// Parses one template document (blank text stripped) into `doc`; fails with the reader's text.
Result<void> parse_template(std::string_view bytes, pugi::xml_document& doc);

// Returns the parsed templates and their patterns with every listed path checked on them, or
// "Simpler template", "MidiTrack template", "NextPointeeId", "{pattern} template: element {path}
// not found", … for the first thing missing.
Result<SetTemplates> load_templates(const EmbeddedTemplates& sources);

// Parses the Drum Rack document beside the set of `t` and cuts its patterns into t.drum_rack, with
// every listed path checked; fails with "DrumGroupDevice template", "DrumBranch template" or
// "{pattern} template: element {path} not found".
Result<void> load_drum_rack(SetTemplates& t, std::string_view bytes);

// Returns the Delay devices on the return chains of the Drum Rack `rack` (a copy of
// t.drum_rack.rack, or that pattern itself).
std::vector<Element> return_chain_delays(Element rack);

}  // namespace tessel
