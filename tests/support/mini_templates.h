// Small template documents for tests: just the elements the set builder relies on.
#pragma once

#include <string>

#include "document/templates.h"

namespace tessel::testing {

// Owns the template texts; `sources()` points into them.
struct MiniTemplates {
  std::string live_empty;
  std::string simpler;
  std::string sampler;
  std::string simpler_with_sample;
  std::string audio_clip;
  std::string drum_rack;

  EmbeddedTemplates sources() const {
    return {live_empty, simpler, sampler, simpler_with_sample, audio_clip, drum_rack};
  }
};

// Returns a minimal but complete set of templates (one MIDI and one audio track pattern,
// a Reverb and a Delay return, eight scenes, master tempo with its envelope, and the device and
// sample part stand-ins of pattern_xml.h, and a Drum Rack with one pad chain and two return
// chains), holding every path the builders edit.
MiniTemplates mini_templates();

}  // namespace tessel::testing
