// The element paths the builders edit in the template patterns. Each is listed once, in
// template_paths.def, with the pattern it is relative to; load_templates checks every listed
// path on every instance of its pattern, so an edit through a listed path cannot miss.
#pragma once

#include <algorithm>
#include <string_view>

#include "common/result.h"
#include "document/xml_tree.h"

namespace tessel {

// The kinds of template element the builders edit, as named in template_paths.def.
enum class Pattern {
  device,       // the Simpler and the Sampler
  sample_part,  // a MultiSamplePart
  sample_ref,   // the SampleRef of a sample part or of the audio clip
  clip,         // every session clip
  audio_clip,
  midi_clip,
  track,        // the MIDI and the audio track
  send_holder,  // each TrackSendHolder of a track
  clip_slot,    // the first ClipSlot of each slot list of a track
  scene,
  live_set,
  master_track,
  delay,          // each Delay device on a return track or return chain
  drum_rack,      // the Drum Rack of a kit, without its pad chains
  drum_branch,    // the pad chain of the Drum Rack
  branch_send,    // each send of a pad chain
  return_branch,  // each return chain of the Drum Rack
};

// One line of template_paths.def.
struct ListedPath {
  Pattern pattern;
  std::string_view path;
};

// Every line of template_paths.def, in list order.
inline constexpr ListedPath kTemplatePaths[] = {
#define TEMPLATE_PATH(pattern_name, name, text) {Pattern::pattern_name, text},
#include "document/template_paths.def"
#undef TEMPLATE_PATH
};

// One listed path. Only the pairs of template_paths.def make one: any other does not compile,
// so a builder cannot edit through a path that load_templates has not checked.
struct TemplatePath {
  consteval TemplatePath(Pattern listed_pattern, std::string_view listed_path)
      : pattern(listed_pattern), path(listed_path) {
    if (!std::ranges::any_of(kTemplatePaths, [&](const ListedPath& listed) {
          return listed.pattern == pattern && listed.path == path;
        })) {
      throw "not a path of template_paths.def";
    }
  }

  Pattern pattern;
  std::string_view path;
};

namespace paths {
#define TEMPLATE_PATH(pattern_name, name, text)                    \
  namespace pattern_name {                                         \
  inline constexpr TemplatePath name{Pattern::pattern_name, text}; \
  }
#include "document/template_paths.def"
#undef TEMPLATE_PATH
}  // namespace paths

// Returns nothing when every path of `pattern` exists below `root`, or "{what} template: element
// {path} not found" for the first that does not.
Result<void> check_paths(Element root, Pattern pattern, std::string_view what);

// Returns the element at `path` below `root`, an instance of the path's pattern whose paths were
// checked when the templates loaded: the element exists.
Element element_at(Element root, TemplatePath path);

// Sets the Value attribute of the element at `path` below `root`, under the same precondition.
void set_value(Element root, TemplatePath path, const Value& value);

}  // namespace tessel
