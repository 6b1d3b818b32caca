// The app mode's protocol, compiled into both tesselconv and the app: the preset arguments the
// app gives (a location, and "::" and a project name, see preset_argument.h), and the lines the
// converter answers with, one compact JSON object each with its keys in byte order. Each line is
// an event below, written and read here, so the two programs share one set of keys and values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/result.h"
#include "driver/conversion_summary.h"
#include "driver/existing_projects.h"
#include "driver/preset_argument.h"

namespace tessel {

// The error of the run's one line when no location holds a preset.
inline constexpr std::string_view kNothingFound = "No Blackbox preset found (drop a folder that contains preset.xml).";

// The keys of the lines.
namespace event_key {
inline constexpr std::string_view converted = "converted";
inline constexpr std::string_view dropped = "dropped";
inline constexpr std::string_view error = "error";
inline constexpr std::string_view free = "free";
inline constexpr std::string_view from = "from";
inline constexpr std::string_view index = "index";
inline constexpr std::string_view kind = "kind";
inline constexpr std::string_view kit = "kit";
inline constexpr std::string_view missing = "missing";
inline constexpr std::string_view missing_files = "missing_files";
inline constexpr std::string_view name = "name";
inline constexpr std::string_view no_sound = "no_sound";
inline constexpr std::string_view notes = "notes";
inline constexpr std::string_view offset = "offset";
inline constexpr std::string_view ok = "ok";
inline constexpr std::string_view out = "out";
inline constexpr std::string_view pad = "pad";
inline constexpr std::string_view pads = "pads";
inline constexpr std::string_view plays = "plays";
inline constexpr std::string_view project = "project";
inline constexpr std::string_view rack = "rack";
inline constexpr std::string_view scenes = "scenes";
inline constexpr std::string_view status = "status";
inline constexpr std::string_view tempo = "tempo";
inline constexpr std::string_view text = "text";
inline constexpr std::string_view unchanged = "unchanged";
inline constexpr std::string_view volume = "volume";
}  // namespace event_key

// The "status" of the line that starts a preset.
inline constexpr std::string_view kConvertingStatus = "converting";

// Returns the name of `kind` on a line: "unreadable_preset", "disk_full", …
std::string_view error_kind_name(ErrorKind kind);
// Returns the kind named `name`; other for a name it does not know.
ErrorKind error_kind_named(std::string_view name);

// Every event about a preset says which: the position of its location among the locations
// given ("index") and the preset folder's own name ("name"). A reader takes either as absent
// when it is not of its type.

// A preset's conversion starts.
struct ConvertingEvent {
  std::optional<std::size_t> index;
  std::optional<std::string> name;
  bool operator==(const ConvertingEvent&) const = default;
};

// A preset's conversion failed, or a location could not be read.
struct FailureEvent {
  std::optional<std::size_t> index;
  std::optional<std::string> name;
  std::optional<std::string> error;     // the converter's error text, unchanged
  ErrorKind kind = ErrorKind::other;    // "kind"
  std::optional<std::uint64_t> offset;  // "offset": where reading stopped, for an unreadable preset.xml
  bool operator==(const FailureEvent&) const = default;
};

// Something of a preset that did not carry over; `pad` is empty for the whole preset.
struct EventNote {
  std::string pad;
  std::string text;
  bool operator==(const EventNote&) const = default;
};

// One pad of a converted preset.
struct EventPad {
  std::string pad;    // "A1" … "D4"
  std::string name;   // its sample's name
  std::string plays;  // "one-shot", "loop", "slices", "multisample" or "audio clips"
  bool missing = false;
  bool rack = false;  // plays in the kit's Drum Rack
  bool operator==(const EventPad&) const = default;
};

// A preset converted; a reader takes a value of another type as absent (zero, empty).
struct ResultEvent {
  std::optional<std::size_t> index;
  std::optional<std::string> name;
  std::uint64_t dropped = 0;
  std::uint64_t missing = 0;
  std::vector<std::string> missing_files;
  std::vector<std::string> no_sound;  // the silent tracks; empty when any entry is not a text
  std::vector<EventNote> notes;       // entries without a text are left out
  std::vector<EventPad> kit;          // entries without a pad label are left out
  std::optional<std::string> out;     // the set written, with the system's separators
  std::uint64_t pads = 0;
  std::uint64_t scenes = 0;
  std::string tempo;
  bool unchanged = false;  // the set was already the one this conversion would write
  bool operator==(const ResultEvent&) const = default;
};

// A line about the whole run rather than a preset: no preset found.
struct RunNoticeEvent {
  std::optional<std::string> error;
  bool operator==(const RunNoticeEvent&) const = default;
};

// The lines of an app-mode run.
using RunEvent = std::variant<ConvertingEvent, FailureEvent, ResultEvent, RunNoticeEvent>;

// The line of `tesselconv --app --existing` about a preset whose project came from elsewhere.
struct ExistingEvent {
  std::size_t index = 0;
  std::string name;
  std::string project;                    // the project folder the run would write
  std::string free;                       // the project name to keep both under
  std::optional<std::string> from;        // the preset folder its set came from, when a record says
  std::optional<std::string> volume;      // the card that preset was on, when known
  std::optional<std::int64_t> converted;  // when, in seconds since 1970-01-01 UTC
  bool operator==(const ExistingEvent&) const = default;
};

// The events of the converter's own values.
FailureEvent failure_event(std::size_t index, std::string name, const Error& error);
ResultEvent result_event(std::size_t index, std::string name, const ConversionSummary& summary);
ExistingEvent existing_event(const ProjectFromElsewhere& existing);

// Each returns the event's line, including its final line feed.
std::string event_line(const RunEvent& event);
std::string event_line(const ExistingEvent& event);

// Returns the event of one line of a run (without its line feed): a converting line has
// "status" "converting" and a preset; a line without a preset is about the run; of the others,
// "ok" true is a result and anything else a failure. Nothing for a line that is not a JSON object.
std::optional<RunEvent> read_run_event(std::string_view line);

// Returns the event of one line of `--existing`; nothing for a line without an "index", a "free"
// and a "project" of their types.
std::optional<ExistingEvent> read_existing_event(std::string_view line);

}  // namespace tessel
