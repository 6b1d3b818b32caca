// A run over many presets: each converted in turn, no project folder written twice.
#include "driver/preset_run.h"

#include <set>

#include "files/folder.h"
#include "files/temporary.h"

namespace tessel {

namespace {

namespace fs = std::filesystem;

// Converts `entry` unless an earlier preset of this run wrote its project folder; `written` holds
// the folders written so far, resolved.
Result<ConversionSummary> convert_once_per_run(const RunEntry& entry, const ConvertOptions& options,
                                               std::set<fs::path>& written) {
  if (const Result<fs::path> existing = real_path(entry.project); existing && written.contains(*existing))
    return fail("another preset of this run is saved as " + folder_name(entry.project));
  Result<ConversionSummary> summary =
      convert_preset(entry.preset.path, entry.project, entry.preset.name_override, options);
  if (summary) written.insert(summary->set_path.parent_path());
  return summary;
}

}  // namespace

bool convert_each(std::span<const RunEntry> entries, const ConvertOptions& options, const RunReports& reports) {
  std::set<fs::path> written;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (stop_requested() != 0) break;
    if (!reports.starting(i)) return false;
    const Result<ConversionSummary> summary = convert_once_per_run(entries[i], options, written);
    if (!summary && stop_requested() != 0) break;
    if (!reports.ended(i, summary)) return false;
  }
  return true;
}

}  // namespace tessel
