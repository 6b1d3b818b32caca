/*
 * Parses the embedded template documents and cuts from them the elements a set is built of. The
 * empty set is parsed first and stays whole in the result, because the MIDI clip, the tracks, the
 * scene and the first id are all looked up in it. The devices and the audio clip come from
 * documents of their own, which are dropped once the element is copied. The first parse or lookup
 * that fails ends the loading with its error.
 */
#include "liveset/templates.h"

#include <charconv>
#include <string>

namespace tessel {

// pugixml's load_buffer parses a private copy, so `bytes` stays unchanged and need not outlive
// `doc`. A failure reports the parser's description and the offset where it stopped.
Result<void> parse_template(std::string_view bytes, pugi::xml_document& doc) {
  const pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) return fail(std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset));
  strip_blank_text(doc.document_element());
  return {};
}

namespace {

// Returns a copy of the element found by `find` in `doc`, or `error` when there is none.
template <typename Find>
Result<Fragment> cut(const pugi::xml_document& doc, Find find, std::string_view error) {
  const Element found = find(doc.document_element());
  if (!found) return fail(std::string(error));
  return Fragment::copy_of(found);
}

// Returns a copy of the device found at `path` in the template document `bytes`.
Result<Fragment> device_from(std::string_view bytes, std::string_view path, bool anywhere, std::string_view error) {
  // This document ends with the function, so the device has to leave it as a copy.
  pugi::xml_document doc;
  if (auto parsed = parse_template(bytes, doc); !parsed) return fail(parsed.error());
  // `anywhere` searches all descendants of the root; otherwise `path` is followed from the root.
  // `error` is used only when nothing is found, as a parse failure brings its own text.
  return cut(
      doc, [&](Element root) { return anywhere ? find_descendant(root, path) : find_path(root, path); }, error);
}

// Returns the signed decimal integer `text` ("+"/"-" sign, digits only), or nothing.
std::optional<std::int64_t> parse_id(std::string_view text) {
  // std::from_chars takes a minus sign but no plus, so the plus is removed by hand. "+12" gives
  // 12, and "+-5" is refused here, since the rest would otherwise read as -5.
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return std::nullopt;
  }
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Comparing `end` with the end of the text refuses trailing characters, as in "12a"; a value too
  // large for 64 bits sets `ec`.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty() || text == "-") return std::nullopt;
  return value;
}

}  // namespace

Result<SetTemplates> load_templates(const EmbeddedTemplates& sources) {
  SetTemplates t;
  if (auto parsed = parse_template(sources.live_empty, t.document); !parsed) return fail(parsed.error());

  auto simpler = device_from(sources.simpler_default, "OriginalSimpler", false, "Simpler template");
  if (!simpler) return fail(simpler.error());
  auto sampler = device_from(sources.sampler_default, "MultiSampler", false, "Sampler template");
  if (!sampler) return fail(sampler.error());
  auto part = device_from(sources.simpler_with_sample, "MultiSamplePart", true, "MultiSamplePart template");
  if (!part) return fail(part.error());
  t.devices = {std::move(*simpler), std::move(*sampler), std::move(*part)};

  {
    pugi::xml_document clip;
    if (auto parsed = parse_template(sources.audio_clip, clip); !parsed) return fail(parsed.error());
    t.audio_clip = Fragment::copy_of(clip.document_element());
  }

  const Element root = t.document.document_element();
  auto midi_clip = cut(t.document, [](Element r) { return find_descendant(r, "MidiClip"); }, "MidiClip template");
  if (!midi_clip) return fail(midi_clip.error());
  t.midi_clip = std::move(*midi_clip);

  auto live_set = require_path(root, "LiveSet");
  if (!live_set) return fail(live_set.error());
  // Refers into `t.document` and is no copy; the lookups below start from it.
  t.live_set = *live_set;

  const std::pair<Fragment*, std::pair<std::string_view, std::string_view>> patterns[] = {
      {&t.midi_track, {"Tracks/MidiTrack", "MidiTrack template"}},
      {&t.audio_track, {"Tracks/AudioTrack", "AudioTrack template"}},
      {&t.scene, {"Scenes/Scene", "Scene template"}},
  };
  for (const auto& [target, where] : patterns) {
    const Element found = find_path(t.live_set, where.first);
    if (!found) return fail(std::string(where.second));
    *target = Fragment::copy_of(found);
  }

  const auto next_id = child_value(t.live_set, "NextPointeeId");
  // A missing element and one that is no whole number end in the same error.
  const auto first_id = next_id ? parse_id(*next_id) : std::nullopt;
  if (!first_id) return fail("NextPointeeId");
  t.first_id = *first_id;
  return t;
}

}  // namespace tessel
