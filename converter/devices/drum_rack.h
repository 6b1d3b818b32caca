// The Drum Rack of a kit: one pad chain per pad with the pad's instrument, pan and sends, the
// return chains "A Reverb" and "B Delay" that the sends feed, and the macros over the returns.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/templates.h"
#include "document/xml_tree.h"
#include "preset/settings.h"

namespace tessel {

// The lowest note of the Drum Rack's visible 4 × 4 pads (D1).
inline constexpr std::int64_t kLowestRackNote = 36;

// Returns the note the pad at grid position `index` (0 … 15) answers to in the rack: the grid as
// the rack's visible pads, row A on top, so A1 is 48 … A4 51 and D1 36 … D4 39.
std::int64_t rack_note(PadIndex index);

// One pad chain of the rack.
struct DrumChain {
  std::string sound;              // the sample's name, which names the chain
  std::string user_name;          // the chain's own name, which Live shows instead, or empty
  std::int64_t note = 0;          // the note the chain answers to
  std::int64_t sending_note = 0;  // the note it plays its instrument at
  double pan = 0;                 // −1 … 1
  double reverb_send = 0;         // level of the send to the "Reverb" return chain
  double delay_send = 0;          // level of the send to the "Delay" return chain
  std::optional<Fragment> instrument;
};

// Returns the Drum Rack named `name` holding `chains` ascending by note, as Live keeps them, its
// pointee ids taken from `next_pointee_id` on; its Delay return chain takes `delay` at `tempo`
// when the preset has one, and the macro turning that chain's feedback stands where it is.
Fragment build_drum_rack(const DrumRackTemplates& templates, std::string_view name, std::vector<DrumChain> chains,
                         const DelaySettings& delay, double tempo, std::int64_t& next_pointee_id);

}  // namespace tessel
