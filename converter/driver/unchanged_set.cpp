// Telling an unchanged set from the record: its sources on the card and its files in the project,
// each compared with what the record keeps.
#include "driver/unchanged_set.h"

#include <algorithm>
#include <set>
#include <vector>

#include "driver/copy_samples.h"
#include "driver/set_origin.h"
#include "files/file_status.h"
#include "files/path_text.h"

namespace tessel {

namespace {

// Returns true when the build was made by the converter, options and preset.xml of `now` into the
// project folder `project`.
bool same_sources(const SetSources& recorded, const SetSources& now, const std::string& project) {
  return recorded.converter == now.converter && recorded.options == now.options && recorded.project == project &&
         recorded.preset == now.preset;
}

// Returns true when every sample name of `recorded` leads on `card` to what it led to then.
bool samples_as_read(const SetSources& recorded, const CardRoot& card, std::string_view preset_place) {
  for (const auto& [name, read] : recorded.samples) {
    const Result<SampleRead> found = sample_read(card, preset_place, name);
    if (!found || *found != read) return false;
  }
  return true;
}

// Returns true when the copies `copies` the record holds are the copies of exactly the sample
// files `recorded` read, by their sources: a copy replaced by a run that failed afterwards, or one
// the record knows no source of, fails it.
bool copies_of_the_samples_read(const WrittenFiles& record, const std::set<std::string>& copies,
                                const SetSources& recorded) {
  std::vector<const SourceStamp*> read;
  for (const auto& [name, sample] : recorded.samples)
    if (sample.file) read.push_back(&*sample.file);
  const auto was_read = [&](const SourceStamp& source) {
    return std::ranges::any_of(read, [&](const SourceStamp* stamp) { return *stamp == source; });
  };
  std::vector<SourceStamp> sources;
  for (const std::string& copy : copies) {
    const WrittenFile* file = record.find(copy);
    if (file == nullptr || !file->source || !was_read(*file->source)) return false;
    sources.push_back(*file->source);
  }
  return std::ranges::all_of(
      read, [&](const SourceStamp* stamp) { return std::ranges::find(sources, *stamp) != sources.end(); });
}

// Returns true when the file `relative` below the project is the one the record holds.
bool as_written(const Project& project, const std::string& relative) {
  const Result<std::optional<FileStatus>> status = entry_status(project.path / path_from_utf8(relative));
  return status && *status && project.written.wrote(relative, **status);
}

}  // namespace

std::optional<ConversionSummary> unchanged_summary(const Project& project, const std::string& set_name,
                                                   const SetSources& now, const SetOrigin& origin, const CardRoot& card,
                                                   std::string_view preset_place) {
  const WrittenFiles& record = project.written;
  const SetBuild* build = record.build(set_name);
  if (record.expects_any() || build == nullptr || !build->summary ||
      !same_sources(build->sources, now, path_text(project.path)))
    return {};
  const SetOrigin* recorded_origin = record.origin(set_name);
  if (recorded_origin == nullptr || !same_origin(*recorded_origin, origin)) return {};
  if (!as_written(project, set_name)) return {};
  const std::set<std::string> copies = record.used_by(set_name);
  if (!copies_of_the_samples_read(record, copies, build->sources)) return {};
  for (const std::string& copy : copies)
    if (!as_written(project, copy)) return {};
  if (!samples_as_read(build->sources, card, preset_place)) return {};
  ConversionSummary summary = *build->summary;
  summary.set_path = project.path / path_from_utf8(set_name);
  summary.unchanged = true;
  return summary;
}

}  // namespace tessel
