// The element paths the builders edit in the template patterns. Each is listed once, in
// template_paths.def, with the pattern it is relative to; load_templates checks every listed
// path on every instance of its pattern, so an edit through a listed path cannot miss.
#pragma once

#include <span>
#include <string_view>

#include "common/result.h"
#include "document/xml_tree.h"

namespace tessel {

// The kinds of template element the builders edit, as named in template_paths.def.
enum class Pattern {
  device,        // the Simpler and the Sampler
  sample_part,   // a MultiSamplePart
  sample_ref,    // the SampleRef of a sample part or of the audio clip
  clip,          // every session clip
  audio_clip,
  midi_clip,
  track,         // the MIDI and the audio track
  send_holder,   // each TrackSendHolder of a track
  clip_slot,     // the first ClipSlot of each slot list of a track
  scene,
  live_set,
  master_track,
  delay,         // each Delay device on a return track
};

// One listed path. The constants below, made from template_paths.def, are the only ones.
struct TemplatePath {
  Pattern pattern;
  std::string_view path;
};

namespace paths {
#define TEMPLATE_PATH(pattern_name, name, text) \
  namespace pattern_name {                      \
  inline constexpr TemplatePath name{Pattern::pattern_name, text}; \
  }
#include "document/template_paths.def"
#undef TEMPLATE_PATH
}  // namespace paths

// Returns every listed path, in list order.
std::span<const TemplatePath> template_paths();

// Returns nothing when every path of `pattern` exists below `root`, or "{what} template: element
// {path} not found" for the first that does not.
Result<void> check_paths(Element root, Pattern pattern, std::string_view what);

// Returns the element at `path` below `root`, an instance of the path's pattern whose paths were
// checked when the templates loaded: the element exists.
Element element_at(Element root, TemplatePath path);

// Sets the Value attribute of the element at `path` below `root`, under the same precondition.
void set_value(Element root, TemplatePath path, const Value& value);

}  // namespace tessel
