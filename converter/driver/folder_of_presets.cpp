// A folder of presets in single mode: finding them, converting each, and the closing lines.
#include "driver/folder_of_presets.h"

#include "common/terminal_text.h"
#include "driver/cli.h"
#include "driver/copy_samples.h"
#include "driver/discovery.h"
#include "driver/output_lines.h"
#include "driver/preset_run.h"
#include "files/file_error.h"
#include "files/file_status.h"
#include "files/path_text.h"
#include "files/temporary.h"

namespace tessel {

namespace {

namespace fs = std::filesystem;

// A preset of the run that failed, and why.
struct FailedPreset {
  std::string name;
  std::string error;
};

// Returns the line that says why `preset` failed; names from the card cannot steer the terminal.
std::string failure_text(const FailedPreset& preset) { return visible_line(preset.name + ": " + preset.error); }

// Only 1 takes the singular: 0 gives "0 presets".
std::string presets_counted(std::size_t count) { return std::to_string(count) + (count == 1 ? " preset" : " presets"); }

// Returns the closing lines of a run of `count` presets of which `failed` failed and `unchanged`
// were left as they were.
std::string closing_lines(std::size_t count, const std::vector<FailedPreset>& failed, std::size_t unchanged) {
  // Takes every preset that did not fail as converted, so it fits only a run that reached its end,
  // and `failed` may not outnumber `count`. With 5 presets, 1 failed and 2 unchanged it starts "4
  // of 5 presets converted (2 unchanged); failed:", then an indented line for the failure.
  std::string text = std::to_string(count - failed.size()) + " of " + presets_counted(count) + " converted";
  if (unchanged > 0) text += " (" + std::to_string(unchanged) + " unchanged)";
  if (failed.empty()) return text + "\n";
  text += "; failed:\n";
  for (const FailedPreset& preset : failed) text += "  " + failure_text(preset) + "\n";
  return text;
}

}  // namespace

Result<SingleModeInput> single_mode_input(const fs::path& given) {
  const Result<FileStatus> status = file_status(given);
  if (!status) return SingleModeInput{};  // converting it says what is wrong
  if (status->kind != FileKind::folder)
    return fail(file_error(given,
                           "is a file, not a preset folder; give the folder that holds preset.xml, "
                           "or a folder of presets"));
  Result<std::vector<fs::path>> presets = preset_folders(given);
  // preset_folders answers with the folder itself when that is a preset, which the comparison
  // recognises; a folder with a single preset inside gives a different path and still counts as a
  // folder of presets. A listing error also goes the way of a single preset.
  if (!presets || (presets->size() == 1 && presets->front() == given)) return SingleModeInput{};
  // The list stays empty here too, so the folder is still converted as one preset, and the hint
  // adds to the error that gives.
  if (presets->empty())
    return SingleModeInput{{}, path_text(given) + ": not a preset folder (no preset.xml) and no presets inside it"};
  return SingleModeInput{std::move(*presets), std::nullopt};
}

int convert_folder_of_presets(std::span<const fs::path> presets, const std::optional<fs::path>& output,
                              const ConvertOptions& options, ProgressLine* progress, std::FILE* out, std::FILE* err) {
  std::vector<RunEntry> entries;
  for (const fs::path& folder : presets) {
    DiscoveredPreset preset{folder, std::nullopt};
    // The project path is worked out before `preset` is moved into its entry on the next line;
    // swapped, the name would be read from a moved-from preset.
    const fs::path project = output.value_or(folder.parent_path()) / path_from_utf8(project_folder_name(preset));
    entries.push_back({std::move(preset), project});
  }
  std::vector<FailedPreset> failed;
  std::size_t unchanged = 0;
  std::size_t finished = 0;  // presets that converted or failed
  // Both callbacks hold references to the locals above, so `reports` may not outlive this call.
  // Indexes count from 0, the progress line from 1.
  const RunReports reports{[&](std::size_t i) {
                             if (progress != nullptr)
                               progress->start(i + 1, entries.size(), folder_name(entries[i].preset.path));
                             return true;
                           },
                           [&](std::size_t i, const Result<ConversionSummary>& summary) {
                             // Cleared first, so that the summary or failure does not land on the
                             // drawn progress line.
                             if (progress != nullptr) progress->clear();
                             ++finished;
                             if (summary) {
                               unchanged += summary->unchanged ? 1 : 0;
                               // Hands back whether the summary could be written; a failure below
                               // returns true whatever becomes of its own line.
                               return emit_lines(out, summary_text(*summary));
                             }
                             failed.push_back({folder_name(entries[i].preset.path), summary.error()});
                             emit(err, failure_text(failed.back()) + "\n");
                             return true;
                           }};
  const bool reported = convert_each(entries, options, reports);
  if (progress != nullptr) progress->clear();  // a stop leaves it drawn
  // Checked before the stop, so lost output is reported as such even when a stop was asked for as
  // well.
  if (!reported) return output_failed(err);
  if (stop_requested() != 0) {
    // Presets never reached are neither converted nor failed, so the count starts from `finished`:
    // of 10 presets with 4 finished and 1 failed, 3 converted, where closing_lines would say 9.
    const std::size_t converted = finished - failed.size();
    emit(err, std::string(kStopped) + ": " + std::to_string(converted) + " of " + presets_counted(entries.size()) +
                  " converted\n");
    return 1;
  }
  const std::string closing = closing_lines(entries.size(), failed, unchanged);
  // One failure sends all closing lines to `err`; otherwise they go to `out`, and failing to write
  // them there decides the exit status.
  if (!failed.empty()) {
    emit(err, closing);
    return 1;
  }
  return emit(out, closing) ? 0 : output_failed(err);
}

}  // namespace tessel
