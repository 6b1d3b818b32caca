// Assembling a kit's Drum Rack from its patterns: the pad chains with their instruments, notes,
// pan and sends, the Delay return chain set like the set's Delay return, and its feedback macro.
#include "devices/drum_rack.h"

#include <algorithm>

#include "devices/delay.h"
#include "document/template_paths.h"
#include "preset/number_text.h"

namespace tessel {
namespace {

// Live keeps a chain's note as 128 minus the note.
constexpr std::int64_t kReceivingNoteBase = 128;
// A macro turns from 0 to this; Live maps that range linearly onto a linear parameter's mapped range.
constexpr double kMacroTop = 127;

void set_sends(Element branch, const DrumChain& chain) {
  for (Element send : element_at(branch, paths::drum_branch::sends).children("AudioBranchSendInfo")) {
    // The send with Index 0 feeds the first return chain (the reverb), every other one the delay.
    const bool to_reverb = child_value(send, paths::branch_send::index.path) == "0";
    set_value(send, paths::branch_send::send, to_reverb ? chain.reverb_send : chain.delay_send);
  }
}

void add_chain(Element branches, const NumberedPattern& pattern, DrumChain& chain, std::size_t position,
               std::int64_t& next_pointee_id) {
  Fragment copy = pattern.copy(next_pointee_id);
  const Element branch = append_fragment(branches, std::move(copy));
  set_attribute(branch, "Id", Value(position));
  // As Live names a chain: after its first device unless the chain has a name of its own.
  set_value(branch, paths::drum_branch::user_name, chain.user_name);
  set_value(branch, paths::drum_branch::effective_name, chain.user_name.empty() ? chain.sound : chain.user_name);
  // Live shows the first chain selected, as it does for a rack it saves.
  if (position == 0) set_value(branch, paths::drum_branch::is_selected, Value::flag(true));
  set_value(branch, paths::drum_branch::pan, chain.pan);
  set_sends(branch, chain);
  set_value(branch, paths::drum_branch::receiving_note, Value(kReceivingNoteBase - chain.note));
  set_value(branch, paths::drum_branch::sending_note, Value(chain.sending_note));
  if (chain.instrument) {
    append_fragment(element_at(branch, paths::drum_branch::devices), std::move(*chain.instrument));
  }
}

double real_at(Element element, TemplatePath path) {
  return parse_real(attribute(element_at(element, path), "Value").value_or("")).value_or(0);
}

// Sets the rack's feedback macro to where the Delay's feedback stands, so that the macro, which
// Live applies when it loads the set, keeps the sound.
void set_feedback_macro(Element rack, Element delay) {
  const double low = real_at(delay, paths::delay::feedback_min);
  const double high = real_at(delay, paths::delay::feedback_max);
  const double macro = (real_at(delay, paths::delay::feedback) - low) / (high - low) * kMacroTop;
  set_value(rack, paths::drum_rack::feedback_macro, macro);
  set_value(rack, paths::drum_rack::feedback_macro_default, macro);
}

}  // namespace

std::int64_t rack_note(PadIndex index) {
  const std::int64_t row = index / 4;
  const std::int64_t column = index % 4;
  return kLowestRackNote + (3 - row) * 4 + column;
}

Fragment build_drum_rack(const DrumRackTemplates& templates, std::string_view name, std::vector<DrumChain> chains,
                         const DelaySettings& delay, double tempo, std::int64_t& next_pointee_id) {
  Fragment rack = templates.rack.copy(next_pointee_id);
  set_value(rack.root(), paths::drum_rack::user_name, std::string(name));
  const Element branches = element_at(rack.root(), paths::drum_rack::branches);
  std::ranges::stable_sort(chains, {}, &DrumChain::note);
  for (std::size_t position = 0; position < chains.size(); ++position) {
    add_chain(branches, templates.branch, chains[position], position, next_pointee_id);
  }
  for (const Element device : return_chain_delays(rack.root())) {
    if (delay.present) apply_delay(device, delay, tempo);
    set_feedback_macro(rack.root(), device);
  }
  return rack;
}

}  // namespace tessel
