// The command line: usage, options, and the single and app run modes with their output.
#include "driver/cli.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <utility>

#include "common/utf8.h"
#include "driver/convert.h"
#include "driver/discovery.h"
#include "driver/events.h"
#include "driver/preset_argument.h"
#include "files/file_error.h"
#include "files/file_status.h"
#include "files/folder.h"
#include "files/path_text.h"
#include "files/temporary.h"
#include "tessel_version.h"

namespace tessel {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUsage =
    "Usage: tesselconv [--drum-rack] <preset folder> [output folder]\n"
    "       tesselconv --app [--drum-rack] <output folder> <folder>...\n"
    "       tesselconv --app --existing <output folder> <folder>...\n";

// What --help adds to the usage.
constexpr std::string_view kOptions =
    "\n"
    "  --drum-rack  put the pads that play as one note into one Drum Rack on a first\n"
    "               track named after the preset; the other pads keep their own tracks\n"
    "  --existing   convert nothing; list the presets whose project in the output folder\n"
    "               holds a set converted from another preset, with a free name for each\n"
    "  --help, -h   show this text\n"
    "  --version    show the version\n";

// The option that asks for the kit layout.
constexpr std::string_view kDrumRackOption = "--drum-rack";
// The option of app mode that asks which projects a run would replace from elsewhere.
constexpr std::string_view kExistingOption = "--existing";

// Writes `text` and flushes, so a reader on a pipe sees each line as soon as it is complete.
// Returns false when the text could not be written (a full disk, a closed pipe).
bool emit(std::FILE* stream, std::string_view text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  return std::fflush(stream) == 0 && written;
}

std::string joined(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& text : texts) out += (out.empty() ? "" : ", ") + text;
  return out;
}

// Reports that standard output could not be written; returns the exit status for it.
int output_failed(std::FILE* err) {
  emit(err, "tesselconv: cannot write the results to standard output: " + system_error_text(errno) + "\n");
  return 1;
}

}  // namespace

std::string summary_text(const ConversionSummary& summary) {
  std::string text = path_text(summary.set_path) + "\n";
  text += "  pads: " + std::to_string(summary.pad_count) + "  scenes: " + std::to_string(summary.scenes) +
          "  tempo: " + summary.tempo + "\n";
  if (summary.dropped_notes != 0)
    text += "  " + std::to_string(summary.dropped_notes) + " notes target an empty pad (ignored)\n";
  if (!summary.missing_samples.empty()) text += "  missing samples: " + joined(summary.missing_samples) + "\n";
  if (!summary.silent_tracks.empty()) text += "  silent tracks: " + joined(summary.silent_tracks) + "\n";
  for (const ConversionNote& note : summary.notes) text += "  " + note_line(note) + "\n";
  return text;
}

namespace {

int run_single(const std::vector<std::string>& args, const ConvertOptions& options, std::FILE* out, std::FILE* err) {
  std::optional<fs::path> output;
  if (args.size() >= 2) output = path_from_utf8(args[1]);
  const Result<ConversionSummary> summary = convert_preset(path_from_utf8(args[0]), output, std::nullopt, options);
  if (!summary) {
    emit(err, summary.error() + "\n");
    return 1;
  }
  // Line by line, each flushed as soon as it is complete.
  const std::string text = summary_text(*summary);
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start) + 1;
    if (!emit(out, std::string_view(text).substr(start, end - start))) return output_failed(err);
    start = end;
  }
  return 0;
}

// What an argument that starts with "-" asks for; a folder of that name is a folder, not an option.
enum class Request { none, help, version, unknown };

// Returns the first request among `args`; "--app" as the first argument is the app mode itself.
std::pair<Request, std::string_view> first_request(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") return {Request::help, arg};
    if (arg == "--version") return {Request::version, arg};
    if (!arg.starts_with('-') || (i == 0 && arg == "--app")) continue;
    const Result<FileStatus> status = file_status(path_from_utf8(arg));
    if (!status || status->kind != FileKind::folder) return {Request::unknown, arg};
  }
  return {Request::none, {}};
}

// Converts `preset` into `project` unless an earlier preset of this run wrote that folder (two
// presets of one name, or names that one file system takes for the same): the later one would
// silently replace the earlier one's set. `written` holds the folders written so far.
Result<ConversionSummary> convert_once_per_run(const DiscoveredPreset& preset, const fs::path& project,
                                               const ConvertOptions& options, std::set<fs::path>& written) {
  if (const Result<fs::path> existing = real_path(project); existing && written.contains(*existing))
    return fail("another preset of this run is saved as " + folder_name(project));
  Result<ConversionSummary> summary = convert_preset(preset.path, project, preset.name_override, options);
  if (summary) written.insert(summary->set_path.parent_path());
  return summary;
}

// The presets found in the locations of an app-mode run, each with its location's position.
using FoundPresets = std::vector<std::pair<std::size_t, DiscoveredPreset>>;

// Returns the presets in the locations `args[2]`, … of an app-mode run. A location that does not
// exist or cannot be listed is reported through `unreadable` (its position, name and error).
FoundPresets find_presets(const std::vector<std::string>& args,
                          const std::function<void(std::size_t, const std::string&, const std::string&)>& unreadable) {
  FoundPresets presets;
  for (std::size_t i = 2; i < args.size(); ++i) {
    Result<std::vector<DiscoveredPreset>> found = discover_presets(args[i]);
    if (!found) {
      const std::string_view location = split_preset_argument(args[i]).location;
      unreadable(i - 2, folder_name(path_from_utf8(location)), found.error());
      continue;
    }
    for (DiscoveredPreset& preset : *found) presets.emplace_back(i - 2, std::move(preset));
  }
  return presets;
}

// Lists the presets of the run `args` whose project came from elsewhere, one line each; the
// locations that cannot be read are left to the run to report.
int run_existing(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  const FoundPresets presets = find_presets(args, [](std::size_t, const std::string&, const std::string&) {});
  for (const ProjectFromElsewhere& existing : projects_from_elsewhere(path_from_utf8(args[1]), presets))
    if (!emit(out, existing_line(existing))) return output_failed(err);
  return 0;
}

int run_app(const std::vector<std::string>& args, const ConvertOptions& options, std::FILE* out, std::FILE* err) {
  const fs::path output_root = path_from_utf8(args[1]);
  bool unreadable = false;  // a location that does not exist or cannot be listed was reported
  bool unwritable = false;  // standard output failed
  const FoundPresets presets =
      find_presets(args, [&](std::size_t index, const std::string& name, const std::string& error) {
        unreadable = true;
        unwritable = unwritable || !emit(out, failure_line(index, name, error));
      });
  if (unwritable) return output_failed(err);
  if (presets.empty() && !unreadable) return emit(out, nothing_found_line()) ? 0 : output_failed(err);
  std::set<fs::path> written;  // the project folders this run wrote, resolved
  for (const auto& [index, preset] : presets) {
    if (stop_requested() != 0) break;  // asked to stop: the presets not begun are left
    const std::string name = folder_name(preset.path);
    const fs::path project = output_root / path_from_utf8(project_folder_name(preset));
    // Without a reader for the results, converting the rest would be work nobody sees.
    if (!emit(out, converting_line(index, name))) return output_failed(err);
    const Result<ConversionSummary> summary = convert_once_per_run(preset, project, options, written);
    // Stopped on request, the run ends as one that was ended, with no line after the converting one.
    if (!summary && stop_requested() != 0) break;
    if (!emit(out, summary ? result_line(index, name, *summary) : failure_line(index, name, summary.error())))
      return output_failed(err);
  }
  return 0;
}

// Returns `args` without the layout options and --existing, which go into `options` and `existing`.
std::vector<std::string> take_options(const std::vector<std::string>& args, ConvertOptions& options, bool& existing) {
  std::vector<std::string> rest;
  for (const std::string& arg : args) {
    if (arg == kDrumRackOption) {
      options.drum_rack = true;
    } else if (arg == kExistingOption) {
      existing = true;
    } else {
      rest.push_back(arg);
    }
  }
  return rest;
}

}  // namespace

int run_cli(const std::vector<std::string>& all_args, std::FILE* out, std::FILE* err) {
  for (std::size_t i = 0; i < all_args.size(); ++i) {
    if (!is_valid_utf8(all_args[i])) {
      emit(err,
           "tesselconv: argument " + std::to_string(i + 1) + " is not valid UTF-8: " + lossy_utf8(all_args[i]) + "\n");
      return 2;
    }
  }
  ConvertOptions options;
  bool existing = false;
  const std::vector<std::string> args = take_options(all_args, options, existing);
  if (args.empty()) {
    emit(err, kUsage);
    return 2;
  }
  switch (const auto [request, option] = first_request(args); request) {
    case Request::help:
      return emit(out, std::string(kUsage) + std::string(kOptions)) ? 0 : output_failed(err);
    case Request::version:
      return emit(out, std::string("tesselconv ") + kVersion + "\n") ? 0 : output_failed(err);
    case Request::unknown:
      emit(err, "tesselconv: unknown option " + std::string(option) + "\n" + std::string(kUsage));
      return 2;
    case Request::none:
      break;
  }
  if (args.size() >= 3 && args[0] == "--app")
    return existing ? run_existing(args, out, err) : run_app(args, options, out, err);
  if (existing) {
    emit(err, "tesselconv: --existing is an option of --app\n" + std::string(kUsage));
    return 2;
  }
  return run_single(args, options, out, err);
}

}  // namespace tessel
