// The app-mode event lines: JSON strings with the converter's escapes, and the four kinds of line.
#include "driver/events.h"

#include <vector>

#include "common/utf8.h"
#include "files/path_text.h"

namespace tessel {

namespace {

// Each text goes through json_string, so quotes and broken UTF-8 in it cannot end the array early;
// no texts give "[]".
std::string json_list(const std::vector<std::string>& texts) {
  std::string out = "[";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out += ',';
    out += json_string(texts[i]);
  }
  return out + "]";
}

// Returns the notes as a JSON array of objects: "pad" (absent for the whole preset), then "text".
std::string json_notes(const ConversionNotes& notes) {
  std::string out = "[";
  for (const ConversionNote& note : notes) {
    // The size is above 1 only once an object follows the "[", so this puts a comma before every
    // object but the first.
    if (out.size() > 1) out += ',';
    out += '{';
    // A note on the whole preset has no "pad" key at all rather than a null, so a reader has to
    // test for the key.
    if (note.pad) out += R"("pad":)" + json_string(pad_label(*note.pad)) + ',';
    out += R"("text":)" + json_string(note.text) + '}';
  }
  return out + "]";
}

// Returns the kit as a JSON array of objects with the keys missing, name, pad, plays and rack.
std::string json_kit(const std::vector<PadReport>& kit) {
  std::string out = "[";
  for (const PadReport& pad : kit) {
    if (out.size() > 1) out += ',';
    // The std::string around the choice is needed: two string literals are plain pointers and
    // cannot be joined with +. The keys stand in byte order by hand, so a new one has to go in at
    // its sorted place.
    out += R"({"missing":)" + std::string(pad.missing ? "true" : "false") + R"(,"name":)" + json_string(pad.name) +
           R"(,"pad":)" + json_string(pad_label(pad.pad)) + R"(,"plays":)" + json_string(pad.plays) + R"(,"rack":)" +
           (pad.in_rack ? "true" : "false") + '}';
  }
  return out + "]";
}

}  // namespace

std::string json_string(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  // Every line must be UTF-8, and texts from preset.xml can carry broken sequences.
  const std::string valid = lossy_utf8(text);
  std::string out = "\"";
  for (char c : valid) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        // Where char is signed, bytes from 0x80 up are negative; without the cast they would count
        // as control characters and the UTF-8 sequences they belong to would be broken up.
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "\\u00";
          out += kHex[(c >> 4) & 0xF];
          out += kHex[c & 0xF];
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string converting_line(std::size_t index, std::string_view name) {
  // The line feed stays outside the raw literal, where \n would be a backslash and an n.
  return R"({"index":)" + std::to_string(index) + R"(,"name":)" + json_string(name) + R"(,"status":"converting"})" +
         "\n";
}

std::string failure_line(std::size_t index, std::string_view name, std::string_view error) {
  return R"({"error":)" + json_string(error) + R"(,"index":)" + std::to_string(index) + R"(,"name":)" +
         json_string(name) + R"(,"ok":false})" + "\n";
}

std::string result_line(std::size_t index, std::string_view name, const ConversionSummary& summary) {
  // The "missing" count is taken from the same list that "missing_files" writes, so the two agree.
  // Both ends of the choice on "unchanged" carry the closing brace; a key added after it would
  // have to move that brace.
  return R"({"dropped":)" + std::to_string(summary.dropped_notes) + R"(,"index":)" + std::to_string(index) +
         R"(,"kit":)" + json_kit(summary.kit) + R"(,"missing":)" + std::to_string(summary.missing_samples.size()) +
         R"(,"missing_files":)" + json_list(summary.missing_samples) + R"(,"name":)" + json_string(name) +
         R"(,"no_sound":)" + json_list(summary.silent_tracks) + R"(,"notes":)" + json_notes(summary.notes) +
         R"(,"ok":true,"out":)" + json_string(path_text(summary.set_path)) + R"(,"pads":)" +
         std::to_string(summary.pad_count) + R"(,"scenes":)" + std::to_string(summary.scenes) + R"(,"tempo":)" +
         json_string(summary.tempo) + (summary.unchanged ? R"(,"unchanged":true})" : "}") + "\n";
}

std::string nothing_found_line() { return R"({"error":)" + json_string(kNothingFound) + "}\n"; }

std::string existing_line(const ProjectFromElsewhere& existing) {
  std::string line = "{";
  // The optional keys before "index" bring their own trailing comma, as a key that is always
  // written follows them. The division drops the part of a second: 1,500,000,000 nanoseconds
  // become 1.
  if (existing.origin)
    line += R"("converted":)" + std::to_string(existing.origin->converted_nanoseconds / 1'000'000'000) + ',';
  line += R"("free":)" + json_string(existing.free_name) + ',';
  if (existing.origin) line += R"("from":)" + json_string(existing.origin->preset_folder) + ',';
  line += R"("index":)" + std::to_string(existing.index) + R"(,"name":)" + json_string(existing.name) +
          R"(,"project":)" + json_string(path_text(existing.project));
  // Being last, "volume" brings its comma in front instead, so the object stays valid without it.
  if (existing.origin && !existing.origin->volume.empty())
    line += R"(,"volume":)" + json_string(existing.origin->volume);
  return line + "}\n";
}

}  // namespace tessel
