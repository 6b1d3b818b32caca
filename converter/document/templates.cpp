// Parsing the embedded Live documents and cutting the set's and the devices' patterns out of them.
#include "document/templates.h"

#include <charconv>
#include <string>

namespace tessel {

Result<void> parse_template(std::string_view bytes, pugi::xml_document& doc) {
  const pugi::xml_parse_result parsed =
      doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) return fail(std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset));
  strip_blank_text(doc.document_element());
  return {};
}

namespace {

// Parses one more template into the set's own document, below `holder`, and returns its root:
// patterns copied from it then share its strings.
Result<Element> parse_beside(Element holder, std::string_view bytes) {
  const pugi::xml_parse_result parsed =
      holder.append_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) return fail(std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset));
  Element root = holder.last_child();
  while (root && root.type() != pugi::node_element) root = root.previous_sibling();
  if (!root) return fail("no element");
  strip_blank_text(root);
  return root;
}

// Returns a copy of the device found at `path` in the template `bytes`.
Result<Fragment> device_from(Element holder, std::string_view bytes, std::string_view path, bool anywhere,
                             std::string_view error) {
  auto root = parse_beside(holder, bytes);
  if (!root) return fail(root.error());
  const Element found = anywhere ? find_descendant(*root, path) : find_path(*root, path);
  if (!found) return fail(std::string(error));
  Fragment device = Fragment::copy_beside(found);
  holder.remove_child(*root);
  return device;
}

// Returns the signed decimal integer `text` ("+"/"-" sign, digits only), or nothing.
std::optional<std::int64_t> parse_id(std::string_view text) {
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return std::nullopt;
  }
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty() || text == "-") return std::nullopt;
  return value;
}

// One element whose paths load_templates checks, and what a failure calls it.
struct Instance {
  Element root;
  Pattern pattern;
  std::string what;
};

// Returns every pattern instance the builders edit, in check order: an instance inside another
// is found through a path of the outer one, listed (and so checked) before it.
std::vector<Instance> instances(const SetTemplates& t) {
  const Element part = t.devices.sample_part.root();
  std::vector<Instance> all = {
      {t.devices.simpler.root(), Pattern::device, "Simpler"},
      {t.devices.sampler.root(), Pattern::device, "Sampler"},
      {part, Pattern::sample_part, "MultiSamplePart"},
      {find_path(part, paths::sample_part::sample_ref.path), Pattern::sample_ref, "MultiSamplePart SampleRef"},
      {t.audio_clip.root(), Pattern::clip, "AudioClip"},
      {t.audio_clip.root(), Pattern::audio_clip, "AudioClip"},
      {find_path(t.audio_clip.root(), paths::audio_clip::sample_ref.path), Pattern::sample_ref, "AudioClip SampleRef"},
      {t.midi_clip.root(), Pattern::clip, "MidiClip"},
      {t.midi_clip.root(), Pattern::midi_clip, "MidiClip"},
  };
  for (const NumberedPattern* track : {&t.midi_track, &t.audio_track}) {
    const Element root = track->root();
    const std::string name = root.name();
    all.push_back({root, Pattern::track, name});
    for (Element holder : find_path(root, paths::track::sends.path).children("TrackSendHolder")) {
      all.push_back({holder, Pattern::send_holder, name + " TrackSendHolder"});
    }
    all.push_back({find_path(root, paths::track::main_slot.path), Pattern::clip_slot, name + " main ClipSlot"});
    all.push_back({find_path(root, paths::track::freeze_slot.path), Pattern::clip_slot, name + " freeze ClipSlot"});
  }
  all.push_back({t.scene.root(), Pattern::scene, "Scene"});
  all.push_back({t.live_set, Pattern::live_set, "LiveSet"});
  all.push_back({t.master_track, Pattern::master_track, "MasterTrack"});
  for (const Element delay : t.delays) all.push_back({delay, Pattern::delay, "Delay"});
  return all;
}

// Returns the Delay devices on the set's return tracks.
std::vector<Element> return_delays(Element live_set) {
  std::vector<Element> delays;
  for (Element track : find_path(live_set, "Tracks").children("ReturnTrack")) {
    if (const Element delay = find_path(track, "DeviceChain/DeviceChain/Devices/Delay")) delays.push_back(delay);
  }
  return delays;
}

// Returns the set's MainTrack, or its MasterTrack where it has none.
Element master_track(Element live_set) {
  const Element main = find_path(live_set, "MainTrack");
  return main ? main : find_path(live_set, "MasterTrack");
}

// Cuts the device and audio clip patterns out of their documents, parsed beside the set.
Result<void> cut_document_patterns(SetTemplates& t, const EmbeddedTemplates& sources) {
  // The documents are parsed into the set's own document so that every copy of a pattern shares
  // the strings the parser read instead of duplicating them.
  Element holder = t.document.append_child("TesselTemplates");
  auto simpler = device_from(holder, sources.simpler_default, "OriginalSimpler", false, "Simpler template");
  if (!simpler) return fail(simpler.error());
  auto sampler = device_from(holder, sources.sampler_default, "MultiSampler", false, "Sampler template");
  if (!sampler) return fail(sampler.error());
  auto part = device_from(holder, sources.simpler_with_sample, "MultiSamplePart", true, "MultiSamplePart template");
  if (!part) return fail(part.error());
  t.devices = {NumberedPattern(std::move(*simpler)), NumberedPattern(std::move(*sampler)), std::move(*part)};

  auto clip = parse_beside(holder, sources.audio_clip);
  if (!clip) return fail(clip.error());
  t.audio_clip = NumberedPattern(Fragment::copy_beside(*clip));
  holder.remove_child(*clip);
  return {};
}

// Cuts the patterns of the empty set itself and reads its first free pointee id.
Result<void> cut_set_patterns(SetTemplates& t) {
  const Element midi_clip = find_descendant(t.document.document_element(), "MidiClip");
  if (!midi_clip) return fail("MidiClip template");
  t.midi_clip = NumberedPattern(Fragment::copy_beside(midi_clip));

  t.live_set = find_path(t.document.document_element(), "LiveSet");
  if (!t.live_set) return fail("element LiveSet not found");
  const std::pair<NumberedPattern*, std::pair<std::string_view, std::string_view>> tracks[] = {
      {&t.midi_track, {"Tracks/MidiTrack", "MidiTrack template"}},
      {&t.audio_track, {"Tracks/AudioTrack", "AudioTrack template"}},
  };
  for (const auto& [target, where] : tracks) {
    const Element found = find_path(t.live_set, where.first);
    if (!found) return fail(std::string(where.second));
    *target = NumberedPattern(Fragment::copy_beside(found));
  }
  const Element scene = find_path(t.live_set, "Scenes/Scene");
  if (!scene) return fail("Scene template");
  t.scene = Fragment::copy_beside(scene);

  const auto next_id = child_value(t.live_set, "NextPointeeId");
  const auto first_id = next_id ? parse_id(*next_id) : std::nullopt;
  if (!first_id) return fail("NextPointeeId");
  t.first_id = *first_id;
  return {};
}

// Finds the elements the builders edit in place, checks every listed path on every pattern
// instance, and reads the tempo's target id.
Result<void> check_patterns(SetTemplates& t) {
  t.master_track = master_track(t.live_set);
  t.delays = return_delays(t.live_set);
  for (const Instance& instance : instances(t)) {
    if (auto checked = check_paths(instance.root, instance.pattern, instance.what); !checked) return checked;
  }
  const auto target_id = attribute(element_at(t.master_track, paths::master_track::tempo_target), "Id");
  if (!target_id) return fail("MasterTrack template: the tempo's AutomationTarget has no Id");
  t.tempo_target_id = *target_id;
  return {};
}

// Checks every listed path on the rack, its pad chain, the chain's sends and the return chains.
Result<void> check_drum_rack(const DrumRackTemplates& kit) {
  const Element rack = kit.rack.root();
  const Element branch = kit.branch.root();
  if (auto checked = check_paths(rack, Pattern::drum_rack, "DrumGroupDevice"); !checked) return checked;
  if (auto checked = check_paths(branch, Pattern::drum_branch, "DrumBranch"); !checked) return checked;
  for (Element send : element_at(branch, paths::drum_branch::sends).children("AudioBranchSendInfo")) {
    if (auto checked = check_paths(send, Pattern::branch_send, "AudioBranchSendInfo"); !checked) return checked;
  }
  for (Element chain : element_at(rack, paths::drum_rack::return_branches).children("ReturnBranch")) {
    if (auto checked = check_paths(chain, Pattern::return_branch, "ReturnBranch"); !checked) return checked;
  }
  for (const Element delay : return_chain_delays(rack)) {
    if (auto checked = check_paths(delay, Pattern::delay, "Delay"); !checked) return checked;
  }
  return {};
}

}  // namespace

std::vector<Element> return_chain_delays(Element rack) {
  std::vector<Element> delays;
  for (Element chain : element_at(rack, paths::drum_rack::return_branches).children("ReturnBranch")) {
    const Element found = find_path(element_at(chain, paths::return_branch::devices), "Delay");
    if (found) delays.push_back(found);
  }
  return delays;
}

Result<SetTemplates> load_templates(const EmbeddedTemplates& sources) {
  SetTemplates t;
  if (auto parsed = parse_template(sources.live_empty, t.document); !parsed) return fail(parsed.error());
  if (auto cut = cut_document_patterns(t, sources); !cut) return fail(cut.error());
  if (auto cut = cut_set_patterns(t); !cut) return fail(cut.error());
  if (auto checked = check_patterns(t); !checked) return fail(checked.error());
  return t;
}

Result<void> load_drum_rack(SetTemplates& t, std::string_view bytes) {
  Element holder = t.document.child("TesselTemplates");
  if (!holder) holder = t.document.append_child("TesselTemplates");
  auto root = parse_beside(holder, bytes);
  if (!root) return fail(root.error());
  const Element rack = *root;
  if (rack.name() != std::string_view("DrumGroupDevice")) return fail("DrumGroupDevice template");
  const Element branch = find_path(rack, "Branches/DrumBranch");
  if (!branch) return fail("DrumBranch template");
  NumberedPattern branch_pattern(Fragment::copy_beside(branch));
  branch.parent().remove_child(branch);
  t.drum_rack = {NumberedPattern(Fragment::copy_beside(rack)), std::move(branch_pattern)};
  holder.remove_child(*root);
  return check_drum_rack(t.drum_rack);
}

}  // namespace tessel
