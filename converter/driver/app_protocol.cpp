// The app-mode events: made from the converter's values, written as lines and read back.
#include "driver/app_protocol.h"

#include <array>
#include <utility>

#include "driver/json_text.h"
#include "files/path_text.h"
#include "preset/pad_index.h"

namespace tessel {

namespace {

namespace key = event_key;

// Carries conversion outcomes between the converter's own values, event structs and single JSON
// lines, in both directions. failure_event, result_event and existing_event fill the structs,
// event_line turns them into text, and read_run_event and read_existing_event parse that text
// back. Writers leave out what is absent and readers put the default back, so a key added, dropped
// or renamed on one side needs the same change on the other. This table serves both directions for
// error kinds; a kind not listed here is written as "other" and its identity is lost to the
// reader.
constexpr std::array<std::pair<ErrorKind, std::string_view>, 8> kKindNames{{
    {ErrorKind::other, "other"},
    {ErrorKind::unreadable_preset, "unreadable_preset"},
    {ErrorKind::empty_preset, "empty_preset"},
    {ErrorKind::no_session, "no_session"},
    {ErrorKind::missing, "missing"},
    {ErrorKind::permission, "permission"},
    {ErrorKind::disk_full, "disk_full"},
    {ErrorKind::card_removed, "card_removed"},
}};

// Adds the preset an event is about.
void add_preset(JsonObject& line, const std::optional<std::size_t>& index, const std::optional<std::string>& name) {
  // An event with neither index nor name is read back as a RunNoticeEvent, because read_run_event
  // tells the two apart by these keys alone.
  if (index) line.count(key::index, *index);
  if (name) line.text(key::name, *name);
}

JsonObject note_object(const EventNote& note) {
  JsonObject object;
  // No "pad" key stands for a note on the whole preset; notes_of turns its absence back into an
  // empty label.
  if (!note.pad.empty()) object.text(key::pad, note.pad);
  return object.text(key::text, note.text);
}

JsonObject pad_object(const EventPad& pad) {
  return JsonObject()
      .flag(key::missing, pad.missing)
      .text(key::name, pad.name)
      .text(key::pad, pad.pad)
      .text(key::plays, pad.plays)
      .flag(key::rack, pad.rack);
}

JsonObject line_of(const ConvertingEvent& event) {
  JsonObject line;
  add_preset(line, event.index, event.name);
  return line.text(key::status, kConvertingStatus);
}

JsonObject line_of(const FailureEvent& event) {
  JsonObject line;
  add_preset(line, event.index, event.name);
  if (event.error) line.text(key::error, *event.error);
  // Written for every failure, while error and offset appear just when they are known.
  line.text(key::kind, error_kind_name(event.kind));
  if (event.offset) line.count(key::offset, *event.offset);
  return line.flag(key::ok, false);
}

JsonObject line_of(const ResultEvent& event) {
  // The nested objects are built first because objects() takes whole lists.
  std::vector<JsonObject> notes, kit;
  for (const EventNote& note : event.notes) notes.push_back(note_object(note));
  for (const EventPad& pad : event.kit) kit.push_back(pad_object(pad));
  JsonObject line;
  add_preset(line, event.index, event.name);
  line.count(key::dropped, event.dropped)
      .objects(key::kit, kit)
      .count(key::missing, event.missing)
      .texts(key::missing_files, event.missing_files)
      .texts(key::no_sound, event.no_sound)
      .objects(key::notes, notes)
      .flag(key::ok, true)
      .count(key::pads, event.pads)
      .count(key::scenes, event.scenes)
      .text(key::tempo, event.tempo);
  if (event.out) line.text(key::out, *event.out);
  // Written just when true; result_of reads a line without the key as false.
  if (event.unchanged) line.flag(key::unchanged, true);
  return line;
}

JsonObject line_of(const RunNoticeEvent& event) {
  JsonObject line;
  if (event.error) line.text(key::error, *event.error);
  return line;
}

std::optional<std::size_t> index_of(const JsonValue& line) {
  const std::optional<std::uint64_t> index = line.count_member(key::index);
  // Where size_t is narrower than 64 bits, a larger index would wrap to another preset's position,
  // so it counts as absent.
  if (!index || *index > std::uint64_t(SIZE_MAX)) return std::nullopt;
  return std::size_t(*index);
}

// Returns the texts of an array of texts; empty for anything else.
std::vector<std::string> texts_of(const JsonValue* list) {
  std::vector<std::string> texts;
  if (list == nullptr || list->type != JsonValue::Type::array) return texts;
  for (const JsonValue& item : list->items) {
    // One entry of another type discards the whole list: ["a", 1] gives no texts, not "a" alone.
    // notes_of and kit_of skip the bad entry and keep the rest.
    if (item.type != JsonValue::Type::string) return {};
    texts.push_back(item.text);
  }
  return texts;
}

std::vector<EventNote> notes_of(const JsonValue* list) {
  std::vector<EventNote> notes;
  if (list == nullptr || list->type != JsonValue::Type::array) return notes;
  // The text decides whether an entry counts; a missing pad alone does not drop it. The order of
  // the line is kept.
  for (const JsonValue& item : list->items)
    if (std::optional<std::string> text = item.string_member(key::text))
      notes.push_back({item.string_member(key::pad).value_or(""), std::move(*text)});
  return notes;
}

std::vector<EventPad> kit_of(const JsonValue* list) {
  std::vector<EventPad> kit;
  if (list == nullptr || list->type != JsonValue::Type::array) return kit;
  for (const JsonValue& item : list->items)
    if (std::optional<std::string> pad = item.string_member(key::pad))
      kit.push_back({std::move(*pad), item.string_member(key::name).value_or(""),
                     item.string_member(key::plays).value_or(""), item.flag_member(key::missing).value_or(false),
                     item.flag_member(key::rack).value_or(false)});
  return kit;
}

// Every key is read on its own, so a value of the wrong type costs that field and nothing else.
// The count "missing" is not derived from "missing_files": a line with 2 and an unusable list
// gives 2 and no names.
ResultEvent result_of(const JsonValue& line) {
  ResultEvent event;
  event.index = index_of(line);
  event.name = line.string_member(key::name);
  event.dropped = line.count_member(key::dropped).value_or(0);
  event.missing = line.count_member(key::missing).value_or(0);
  event.missing_files = texts_of(line.member(key::missing_files));
  event.no_sound = texts_of(line.member(key::no_sound));
  event.notes = notes_of(line.member(key::notes));
  event.kit = kit_of(line.member(key::kit));
  event.out = line.string_member(key::out);
  event.pads = line.count_member(key::pads).value_or(0);
  event.scenes = line.count_member(key::scenes).value_or(0);
  event.tempo = line.string_member(key::tempo).value_or("");
  event.unchanged = line.flag_member(key::unchanged).value_or(false);
  return event;
}

FailureEvent failure_of(const JsonValue& line) {
  // A missing kind becomes the empty name, which matches no table entry and so yields
  // ErrorKind::other.
  return {index_of(line), line.string_member(key::name), line.string_member(key::error),
          error_kind_named(line.string_member(key::kind).value_or("")), line.count_member(key::offset)};
}

}  // namespace

std::string_view error_kind_name(ErrorKind kind) {
  for (const auto& [known, name] : kKindNames)
    if (known == kind) return name;
  return "other";
}

ErrorKind error_kind_named(std::string_view name) {
  for (const auto& [kind, known] : kKindNames)
    if (known == name) return kind;
  return ErrorKind::other;
}

// The index is always set, so the line is read back as a preset's failure and not as a notice
// about the run.
FailureEvent failure_event(std::size_t index, std::string name, const Error& error) {
  return {index, std::move(name), error.text(), error.kind(), error.offset()};
}

ResultEvent result_event(std::size_t index, std::string name, const ConversionSummary& summary) {
  ResultEvent event;
  event.index = index;
  event.name = std::move(name);
  event.dropped = summary.dropped_notes;
  // Derived from the list, so count and names agree on lines made here.
  event.missing = summary.missing_samples.size();
  event.missing_files = summary.missing_samples;
  event.no_sound = summary.silent_tracks;
  for (const ConversionNote& note : summary.notes)
    event.notes.push_back({note.pad ? pad_label(*note.pad) : std::string(), note.text});
  for (const PadReport& pad : summary.kit)
    event.kit.push_back({pad_label(pad.pad), pad.name, pad.plays, pad.missing, pad.in_rack});
  event.out = path_text(summary.set_path);
  event.pads = summary.pad_count;
  event.scenes = summary.scenes;
  event.tempo = summary.tempo;
  event.unchanged = summary.unchanged;
  return event;
}

ExistingEvent existing_event(const ProjectFromElsewhere& existing) {
  ExistingEvent event{existing.index, existing.name, path_text(existing.project), existing.free_name};
  // Without an origin, from, volume and converted stay unset and their keys are not written.
  if (existing.origin) {
    event.from = existing.origin->preset_folder;
    // An empty volume means unknown and is left unset, so the reader gets an absent value and not
    // an empty name.
    if (!existing.origin->volume.empty()) event.volume = existing.origin->volume;
    // Whole seconds, with the fraction cut off: 1'500'000'000 ns becomes 1.
    event.converted = existing.origin->converted_nanoseconds / 1'000'000'000;
  }
  return event;
}

std::string event_line(const RunEvent& event) {
  // The held type picks the line_of overload at compile time. A new alternative in RunEvent needs
  // its own overload to compile, and a branch in read_run_event to be read back.
  return std::visit([](const auto& kind) { return line_of(kind).json(); }, event) + "\n";
}

std::string event_line(const ExistingEvent& event) {
  JsonObject line;
  line.count(key::index, event.index)
      .text(key::name, event.name)
      .text(key::project, event.project)
      .text(key::free, event.free);
  if (event.from) line.text(key::from, *event.from);
  if (event.volume) line.text(key::volume, *event.volume);
  if (event.converted) line.integer(key::converted, *event.converted);
  return line.json() + "\n";
}

std::optional<RunEvent> read_run_event(std::string_view line) {
  const std::optional<JsonValue> object = read_json(line);
  if (!object || object->type != JsonValue::Type::object) return std::nullopt;
  std::optional<std::size_t> index = index_of(*object);
  std::optional<std::string> name = object->string_member(key::name);
  // Tested before status and ok, so a line naming no preset is a notice whatever else it holds.
  if (!index && !name) return RunNoticeEvent{object->string_member(key::error)};
  // `name` is moved from just on this returning path; result_of and failure_of read their fields
  // from the object again.
  if (object->string_member(key::status) == kConvertingStatus) return ConvertingEvent{index, std::move(name)};
  // An absent or non-boolean "ok" compares unequal to true and falls through to a failure, as
  // false does.
  if (object->flag_member(key::ok) == true) return result_of(*object);
  return failure_of(*object);
}

std::optional<ExistingEvent> read_existing_event(std::string_view line) {
  const std::optional<JsonValue> object = read_json(line);
  if (!object || object->type != JsonValue::Type::object) return std::nullopt;
  const std::optional<std::size_t> index = index_of(*object);
  std::optional<std::string> project = object->string_member(key::project);
  std::optional<std::string> free = object->string_member(key::free);
  // These three are required because the event's fields for them cannot be absent. A missing name
  // becomes empty text, and from, volume and converted stay unset when the line lacks them.
  if (!index || !project || !free) return std::nullopt;
  return ExistingEvent{*index,
                       object->string_member(key::name).value_or(""),
                       std::move(*project),
                       std::move(*free),
                       object->string_member(key::from),
                       object->string_member(key::volume),
                       object->integer_member(key::converted)};
}

}  // namespace tessel
