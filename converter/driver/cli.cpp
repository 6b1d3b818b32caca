// The command line: usage, options, and the single and app run modes with their output.
#include "driver/cli.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "common/terminal_text.h"
#include "common/utf8.h"
#include "driver/app_protocol.h"
#include "driver/convert.h"
#include "driver/discovery.h"
#include "driver/folder_of_presets.h"
#include "driver/output_lines.h"
#include "driver/preset_argument.h"
#include "driver/preset_run.h"
#include "driver/progress_line.h"
#include "files/file_error.h"
#include "files/file_status.h"
#include "files/folder.h"
#include "files/path_text.h"
#include "files/temporary.h"
#include "files/terminal.h"
#include "tessel_version.h"

namespace tessel {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUsage =
    "Usage: tesselconv [--drum-rack] [--quiet] <preset folder> [output folder]\n"
    "       tesselconv [--drum-rack] [--quiet] <folder of presets> [output folder]\n"
    "       tesselconv --app [--drum-rack] <output folder> <folder>...\n"
    "       tesselconv --app --existing <output folder> <folder>...\n";

// What --help adds to the usage.
constexpr std::string_view kOptions =
    "\n"
    "  --drum-rack  put the pads that play as one note into one Drum Rack on a first\n"
    "               track named after the preset; the other pads keep their own tracks\n"
    "  --existing   convert nothing; list the presets whose project in the output folder\n"
    "               holds a set converted from another preset, with a free name for each\n"
    "  --quiet      no progress line on the terminal\n"
    "  --help, -h   show this text\n"
    "  --version    show the version\n";

// The option that asks for the kit layout.
constexpr std::string_view kDrumRackOption = "--drum-rack";
// The option of app mode that asks which projects a run would replace from elsewhere.
constexpr std::string_view kExistingOption = "--existing";
// The option that keeps the progress line off the terminal.
constexpr std::string_view kQuietOption = "--quiet";

std::string joined(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& text : texts) out += (out.empty() ? "" : ", ") + text;
  return out;
}

}  // namespace

std::string summary_text(const ConversionSummary& summary) {
  std::vector<std::string> lines{path_text(summary.set_path)};
  if (summary.unchanged) lines.emplace_back(kUnchangedLine);
  lines.push_back("  pads: " + std::to_string(summary.pad_count) + "  scenes: " + std::to_string(summary.scenes) +
                  "  tempo: " + summary.tempo);
  if (summary.dropped_notes != 0)
    lines.push_back("  " + std::to_string(summary.dropped_notes) + " notes target an empty pad (ignored)");
  if (!summary.missing_samples.empty()) lines.push_back("  missing samples: " + joined(summary.missing_samples));
  if (!summary.silent_tracks.empty()) lines.push_back("  silent tracks: " + joined(summary.silent_tracks));
  for (const ConversionNote& note : summary.notes) lines.push_back("  " + note_line(note));
  // Names come from the card: none of them may steer the terminal or break a line.
  std::string text;
  for (const std::string& line : lines) text += visible_line(line) + "\n";
  return text;
}

namespace {

// Single mode: the preset folder given converted into the output folder given (or beside it), or,
// for a folder of presets, each of them into its own project. `progress` shows how it goes, when
// there is one.
int run_single(const std::vector<std::string>& args, const ConvertOptions& options, ProgressLine* progress,
               std::FILE* out, std::FILE* err) {
  const fs::path given = path_from_utf8(args[0]);
  std::optional<fs::path> output;
  if (args.size() >= 2) output = path_from_utf8(args[1]);
  const Result<SingleModeInput> input = single_mode_input(given);
  if (!input) {
    emit(err, visible_line(input.error()) + "\n");
    return 1;
  }
  if (!input->presets.empty()) return convert_folder_of_presets(input->presets, output, options, progress, out, err);
  if (progress != nullptr) progress->start(1, 1, folder_name(given));
  const Result<ConversionSummary> summary = convert_preset(given, output, std::nullopt, options);
  if (progress != nullptr) progress->clear();
  if (!summary) {
    emit(err, visible_line(summary.error()) + "\n" + (input->hint ? visible_line(*input->hint) + "\n" : ""));
    return 1;
  }
  return emit_lines(out, summary_text(*summary)) ? 0 : output_failed(err);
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

// The presets found in the locations of an app-mode run, each with its location's position.
using FoundPresets = std::vector<std::pair<std::size_t, DiscoveredPreset>>;

// Returns the presets in the locations `args[2]`, … of an app-mode run. A location that does not
// exist or cannot be listed is reported through `unreadable` (its position, name and error).
FoundPresets find_presets(const std::vector<std::string>& args,
                          const std::function<void(std::size_t, const std::string&, const Error&)>& unreadable) {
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
  const FoundPresets presets = find_presets(args, [](std::size_t, const std::string&, const Error&) {});
  for (const ProjectFromElsewhere& existing : projects_from_elsewhere(path_from_utf8(args[1]), presets))
    if (!emit(out, event_line(existing_event(existing)))) return output_failed(err);
  return 0;
}

int run_app(const std::vector<std::string>& args, const ConvertOptions& options, std::FILE* out, std::FILE* err) {
  const fs::path output_root = path_from_utf8(args[1]);
  bool unreadable = false;  // a location that does not exist or cannot be listed was reported
  bool unwritable = false;  // standard output failed
  const FoundPresets presets = find_presets(args, [&](std::size_t index, const std::string& name, const Error& error) {
    unreadable = true;
    unwritable = unwritable || !emit(out, event_line(failure_event(index, name, error)));
  });
  if (unwritable) return output_failed(err);
  if (presets.empty() && !unreadable)
    return emit(out, event_line(RunNoticeEvent{std::string(kNothingFound)})) ? 0 : output_failed(err);
  std::vector<RunEntry> entries;
  for (const auto& [index, preset] : presets)
    entries.push_back({preset, output_root / path_from_utf8(project_folder_name(preset))});
  // Without a reader for the results, converting the rest would be work nobody sees.
  const RunReports reports{
      [&](std::size_t i) {
        return emit(out, event_line(ConvertingEvent{presets[i].first, folder_name(entries[i].preset.path)}));
      },
      [&](std::size_t i, const Result<ConversionSummary>& summary) {
        const std::size_t index = presets[i].first;
        std::string name = folder_name(entries[i].preset.path);
        return emit(out, event_line(summary ? RunEvent(result_event(index, std::move(name), *summary))
                                            : RunEvent(failure_event(index, std::move(name), summary.error()))));
      }};
  return convert_each(entries, options, reports) ? 0 : output_failed(err);
}

// The options besides the layout.
struct RunFlags {
  bool existing = false;  // --existing
  bool quiet = false;     // --quiet
};

// Returns `args` without the layout options, --existing and --quiet, which go into `options` and
// `flags`.
std::vector<std::string> take_options(const std::vector<std::string>& args, ConvertOptions& options, RunFlags& flags) {
  std::vector<std::string> rest;
  for (const std::string& arg : args) {
    if (arg == kDrumRackOption) {
      options.drum_rack = true;
    } else if (arg == kExistingOption) {
      flags.existing = true;
    } else if (arg == kQuietOption) {
      flags.quiet = true;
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
  RunFlags flags;
  const std::vector<std::string> args = take_options(all_args, options, flags);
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
    return flags.existing ? run_existing(args, out, err) : run_app(args, options, out, err);
  if (flags.existing) {
    emit(err, "tesselconv: --existing is an option of --app\n" + std::string(kUsage));
    return 2;
  }
  // A person watching a terminal sees how the conversion goes; a file or a pipe gets only results.
  std::optional<ProgressLine> progress;
  if (!flags.quiet && is_terminal(err)) {
    progress.emplace(err, [err] { return terminal_columns(err).value_or(80); });
    options.copy_progress = [&](std::uint64_t copied, std::uint64_t total) { progress->copied(copied, total); };
  }
  return run_single(args, options, progress ? &*progress : nullptr, out, err);
}

}  // namespace tessel
