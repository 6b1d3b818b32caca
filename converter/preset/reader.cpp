// Reading preset.xml into a Preset: the session's cells by kind, forgiving everything but
// unreadable XML and a missing session.
#include "preset/reader.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include <pugixml.hpp>

#include "common/element_walk.h"
#include "files/path_text.h"
#include "files/read_file.h"

namespace tessel {

namespace {

// A real preset.xml is tens of kilobytes; anything beyond this is not one, and parsing it would
// cost time and memory in proportion (a hostile file of this size parses in well under a second).
constexpr std::size_t kMaxPresetBytes = 4u << 20;

// Returns the name of `attribute` without namespace prefix.
std::string_view local_name(pugi::xml_attribute attribute) {
  std::string_view name = attribute.name();
  if (const std::size_t colon = name.find(':'); colon != std::string_view::npos) name.remove_prefix(colon + 1);
  return name;
}

// Returns the attributes of `element` keyed by their names without namespace prefix; a later
// duplicate replaces an earlier one.
ParamMap attributes_of(pugi::xml_node element) {
  std::vector<ParamMap::Entry> entries;
  entries.reserve(static_cast<std::size_t>(std::ranges::distance(element.attributes())));
  for (pugi::xml_attribute attribute : element.attributes())
    entries.emplace_back(local_name(attribute), attribute.value());
  return ParamMap(std::move(entries));
}

// Returns the events of every element child of `sequence`, in document order.
std::vector<NoteEvent> note_events(pugi::xml_node sequence) {
  std::vector<NoteEvent> events;
  for (pugi::xml_node child : sequence.children()) {
    if (child.type() != pugi::node_element) continue;
    NoteEvent& event = events.emplace_back();
    for (pugi::xml_attribute attribute : child.attributes())
      read_event_attribute(event, local_name(attribute), attribute.value());
  }
  return events;
}

// Returns the attribute maps of every element child of `element`, in document order.
std::vector<ParamMap> child_attributes(pugi::xml_node element) {
  std::vector<ParamMap> maps;
  for (pugi::xml_node child : element.children())
    if (child.type() == pugi::node_element) maps.push_back(attributes_of(child));
  return maps;
}

// One cell of the session: its own attributes and its parameters.
struct Cell {
  pugi::xml_node element;
  ParamMap attributes;
  ParamMap params;
};

// The preset under construction plus the multisample zones waiting for their pads.
struct PresetBuilder {
  Preset preset;
  std::map<PadIndex, std::vector<Asset>> zones;
  std::vector<ParamMap::Entry> globals;  // in document order, later cells overriding earlier ones

  void add_globals(const ParamMap& params, const std::string& prefix) {
    for (const auto& [name, value] : params) globals.emplace_back(prefix + name, value);
  }

  void add_asset(Cell cell) {
    const PadIndex index = pad_index(param_int(cell.params, "asssrcrow", 0), param_int(cell.params, "asssrccol", 0));
    zones[index].push_back(
        Asset{normalize_sample_name(param_text(cell.attributes, "filename")), std::move(cell.params)});
  }

  void add_sample_pad(Cell cell) {
    Pad pad;
    pad.sample = normalize_sample_name(param_text(cell.attributes, "filename"));
    if (const pugi::xml_node slices = first_child_element(cell.element, "slices"))
      for (const ParamMap& slice : child_attributes(slices)) pad.slice_points.push_back(param_int(slice, "pos", 0));
    pad.params = std::move(cell.params);
    const PadIndex index = pad_index(param_int(cell.attributes, "row", 0), param_int(cell.attributes, "column", 0));
    preset.pads.insert_or_assign(index, std::move(pad));
  }

  void add_sequence(Cell cell) {
    const pugi::xml_node events = first_child_element(cell.element, "sequence");
    if (!events || !first_child_element(events)) return;
    NoteSequence sequence;
    sequence.row = param_int(cell.attributes, "row", 0);
    sequence.column = param_int(cell.attributes, "column", 0);
    sequence.seqsublayer = param_int(cell.attributes, "seqsublayer", 0);
    if (sequence.column < 4) sequence.pad = pad_index(sequence.row, sequence.column);
    sequence.events = note_events(events);
    sequence.params = std::move(cell.params);
    preset.sequences.push_back(std::move(sequence));
  }

  void add_cell(pugi::xml_node element) {
    Cell cell{element, attributes_of(element), {}};
    if (const pugi::xml_node params = first_child_element(element, "params")) cell.params = attributes_of(params);
    const std::string type = param_text(cell.attributes, "type");
    const auto on_layer = [&](std::string_view layer) {
      const auto it = cell.attributes.find("layer");
      return it != cell.attributes.end() && it->second == layer;
    };
    if (type == "song")
      add_globals(cell.params, "");
    else if (type == "delay" || type == "reverb")
      add_globals(cell.params, type + ".");
    else if (type == "asset")
      add_asset(std::move(cell));
    else if (type == "sample" && on_layer("0"))
      add_sample_pad(std::move(cell));
    else if (type == "noteseq" && on_layer("1"))
      add_sequence(std::move(cell));
    else
      ++preset.skipped.unknown;
  }

  Preset finish() && {
    preset.globals = ParamMap(std::move(globals));
    for (auto& [index, assets] : zones) {
      if (const auto pad = preset.pads.find(index); pad != preset.pads.end())
        pad->second.assets = std::move(assets);
      else
        preset.skipped.zones_without_pad += assets.size();
    }
    std::ranges::stable_sort(preset.sequences, {},
                             [](const NoteSequence& s) { return std::tuple(s.row, s.column, s.seqsublayer); });
    return std::move(preset);
  }
};

// Returns true when `content` holds nothing but blanks (after a byte order mark, if any).
bool is_blank(std::string_view content) {
  if (content.starts_with("\xEF\xBB\xBF")) content.remove_prefix(3);
  return content.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Returns the error of `content`, a preset.xml the XML parser refused: of kind empty_preset when
// it holds nothing but blanks, unreadable_preset with the byte where the parser stopped when it
// holds anything else that is not XML (text, a picture, a cut-off file), and other when the
// parser itself failed (memory).
Error unparsed_preset_error(std::string_view content, const pugi::xml_parse_result& parsed) {
  const std::string text =
      "unreadable preset.xml: " + std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset);
  switch (parsed.status) {
    case pugi::status_out_of_memory:
    case pugi::status_internal_error:
    case pugi::status_io_error:
    case pugi::status_file_not_found:
      return Error(text);
    default:
      if (is_blank(content)) return Error(ErrorKind::empty_preset, text);
      return Error(ErrorKind::unreadable_preset, text, std::uint64_t(parsed.offset));
  }
}

// Returns the error of a document with several top-level elements, which XML does not allow,
// with the byte where the second begins.
Error several_roots_error(const pugi::xml_document& document) {
  const std::string text = "unreadable preset.xml: more than one root element";
  int roots = 0;
  for (pugi::xml_node node : document.children())
    if (node.type() == pugi::node_element && ++roots == 2 && node.offset_debug() >= 0)
      return Error(ErrorKind::unreadable_preset, text + " at byte " + std::to_string(node.offset_debug()),
                   std::uint64_t(node.offset_debug()));
  return Error(ErrorKind::unreadable_preset, text);
}

}  // namespace

Result<Preset> parse_preset(std::string_view content) {
  while (content.ends_with('\0')) content.remove_suffix(1);
  pugi::xml_document document;
  const pugi::xml_parse_result parsed =
      document.load_buffer(content.data(), content.size(), pugi::parse_default, pugi::encoding_auto);
  if (!parsed) return fail(unparsed_preset_error(content, parsed));
  // pugixml accepts several top-level elements; XML does not.
  if (std::ranges::count(document.children(), pugi::node_element, &pugi::xml_node::type) > 1)
    return fail(several_roots_error(document));
  const pugi::xml_node session = first_child_element(document.document_element(), "session");
  if (!session) return fail(ErrorKind::no_session, "no <session> in preset.xml");
  PresetBuilder builder;
  for (pugi::xml_node cell : session.children())
    if (cell.type() == pugi::node_element) builder.add_cell(cell);
  return std::move(builder).finish();
}

Result<Preset> read_preset(const std::filesystem::path& folder) {
  // Read at most kMaxPresetBytes + 1 bytes, so a device or endless file cannot hold the reader up.
  Result<std::string> content = read_small_file(folder / path_from_utf8("preset.xml"), kMaxPresetBytes, "preset.xml");
  if (!content) return fail(std::move(content.error()));
  return parse_preset(*content);
}

std::string normalize_sample_name(std::string_view filename) {
  std::string name(filename);
  std::ranges::replace(name, '\\', '/');
  if (name.starts_with("./")) return name.substr(2);
  std::string card_name = "/";
  if (const std::size_t first = name.find_first_not_of('/'); first != std::string::npos) card_name.append(name, first);
  return card_name;
}

}  // namespace tessel
