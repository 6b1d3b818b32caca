#include "document/templates.h"

#include <charconv>
#include <string>

namespace tessel {

Result<void> parse_template(std::string_view bytes, pugi::xml_document& doc) {
  const pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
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

}  // namespace

Result<SetTemplates> load_templates(const EmbeddedTemplates& sources) {
  SetTemplates t;
  if (auto parsed = parse_template(sources.live_empty, t.document); !parsed) return fail(parsed.error());
  // The other documents are parsed into the same document, beside the set, so that every copy
  // of a pattern shares the strings the parser read instead of duplicating them.
  Element holder = t.document.append_child("TesselTemplates");

  auto simpler = device_from(holder, sources.simpler_default, "OriginalSimpler", false, "Simpler template");
  if (!simpler) return fail(simpler.error());
  auto sampler = device_from(holder, sources.sampler_default, "MultiSampler", false, "Sampler template");
  if (!sampler) return fail(sampler.error());
  auto part = device_from(holder, sources.simpler_with_sample, "MultiSamplePart", true, "MultiSamplePart template");
  if (!part) return fail(part.error());
  t.devices = {std::move(*simpler), std::move(*sampler), std::move(*part)};

  auto clip = parse_beside(holder, sources.audio_clip);
  if (!clip) return fail(clip.error());
  t.audio_clip = Fragment::copy_beside(*clip);
  holder.remove_child(*clip);

  const Element root = t.document.document_element();
  const Element midi_clip = find_descendant(root, "MidiClip");
  if (!midi_clip) return fail("MidiClip template");
  t.midi_clip = Fragment::copy_beside(midi_clip);

  auto live_set = require_path(root, "LiveSet");
  if (!live_set) return fail(live_set.error());
  t.live_set = *live_set;

  const std::pair<Fragment*, std::pair<std::string_view, std::string_view>> patterns[] = {
      {&t.midi_track, {"Tracks/MidiTrack", "MidiTrack template"}},
      {&t.audio_track, {"Tracks/AudioTrack", "AudioTrack template"}},
      {&t.scene, {"Scenes/Scene", "Scene template"}},
  };
  for (const auto& [target, where] : patterns) {
    const Element found = find_path(t.live_set, where.first);
    if (!found) return fail(std::string(where.second));
    *target = Fragment::copy_beside(found);
  }

  const auto next_id = child_value(t.live_set, "NextPointeeId");
  const auto first_id = next_id ? parse_id(*next_id) : std::nullopt;
  if (!first_id) return fail("NextPointeeId");
  t.first_id = *first_id;
  return t;
}

}  // namespace tessel
