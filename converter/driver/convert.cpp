// Converting one preset folder into one Live project folder: read, copy, build, write.
#include "driver/convert.h"

#include "document/xml_writer.h"
#include "driver/copy_samples.h"
#include "driver/discovery.h"
#include "driver/gzip.h"
#include "driver/preset_card.h"
#include "driver/project_folder.h"
#include "driver/project_name.h"
#include "driver/set_origin.h"
#include "driver/unchanged_set.h"
#include "driver/written_files.h"
#include "files/file_error.h"
#include "files/file_status.h"
#include "files/folder.h"
#include "files/path_text.h"
#include "files/read_file.h"
#include "files/temporary.h"
#include "liveset/build_live_set.h"
#include "preset/limits.h"
#include "preset/reader.h"
#include "preset/setting_rows.h"
#include "samples/measured_samples.h"
#include "tessel_version.h"

namespace tessel {

namespace {

namespace fs = std::filesystem;

// A set larger than this is not read back to compare its checksum; no set the converter writes
// comes near it.
constexpr std::size_t kMaxSetBytes = 64u << 20;

// A set file already in the project folder, which a conversion wrote.
struct ExistingSet {
  FileStatus status;
  bool as_written;                        // its size and time are the recorded ones
  std::optional<std::uint32_t> checksum;  // of its content, when known
};

// Returns the checksum of the file `name` in the project, of `status`, when it is one the record
// keeps (or expects) the content of: the set as written, though copied or moved since, or the
// set an interrupted conversion had put in place.
std::optional<std::uint32_t> recorded_content(const Project& project, const std::string& name,
                                              const FileStatus& status) {
  std::optional<std::string> content;
  for (const WrittenFile* recorded : {project.written.find(name), project.written.find_expected(name)}) {
    if (recorded == nullptr || !recorded->checksum || status.kind != FileKind::regular || status.size != recorded->size)
      continue;
    if (!content) {
      Result<std::string> read = read_small_file(project.path / path_from_utf8(name), kMaxSetBytes);
      if (!read) return std::nullopt;
      content = std::move(*read);
    }
    if (content_checksum(*content) == *recorded->checksum) return recorded->checksum;
  }
  return std::nullopt;
}

// Returns the set file `name` when it is there already and a conversion wrote it (so it may be
// replaced), nothing when there is none, or the error naming it when it is the user's.
Result<std::optional<ExistingSet>> existing_set_file(const Project& project, const std::string& name) {
  const Result<std::optional<FileStatus>> existing = project.folder.entry_status(name);
  if (!existing) return fail(existing.error());
  if (!*existing) return std::nullopt;
  if (project.written.wrote(name, **existing))
    return ExistingSet{**existing, true, project.written.find(name)->checksum};
  if (const std::optional<std::uint32_t> checksum = recorded_content(project, name, **existing))
    return ExistingSet{**existing, false, checksum};
  // The set is replaced without waiting for the disk (it is regenerable from the preset); after a
  // crash the system may leave it empty, which holds nothing of the user's.
  if (project.written.find(name) != nullptr && (*existing)->kind == FileKind::regular && (*existing)->size == 0)
    return ExistingSet{**existing, false, std::nullopt};
  return fail(not_written_by_us(project.path / path_from_utf8(name)));
}

// Puts the set `bytes` in place as `name` unless the existing set already holds exactly them,
// and records it. The record expects the new set (its size and checksum) before the set is put
// in place, so a set in place is always one the record vouches for, whenever the process ends.
// The set itself is regenerable from the preset, so replacing it does not wait for the disk:
// the wait costs more than the whole conversion (fdatasync of its 124 KB here: 20 to 30 ms).
// The set's references to its copies are recorded with that expectation, beside the ones of the
// set it replaces, so every set in place has its copies kept from other sets.
Result<void> place_set_file(Project& project, const std::string& name, std::string_view bytes,
                            const std::optional<ExistingSet>& existing, const std::set<std::string>& copies) {
  const std::uint32_t checksum = content_checksum(bytes);
  if (existing && existing->checksum == checksum && existing->status.size == bytes.size()) {
    // The set in place is the one written now: any other the record expected there never came.
    if (!existing->as_written || project.written.find_expected(name) != nullptr)
      project.written.add(name, existing->status, checksum);
    return advance(project, ProjectStep::place_set);
  }
  project.written.expect(name, bytes.size(), checksum);
  project.written.refer(name, copies, false);
  if (stop_requested() != 0) return fail(std::string(kStopped));
  if (Result<void> saved = project.written.save(project.info); !saved) return fail(std::move(saved.error()));
  if (stop_requested() != 0) return fail(std::string(kStopped));
  const Result<FileStatus> set_file =
      project.folder.write_atomically(name, bytes, existing ? std::optional(existing->status) : std::nullopt);
  if (!set_file) return fail(set_file.error());
  project.written.add(name, *set_file, checksum);
  return advance(project, ProjectStep::place_set);
}

// Records `origin` as the set's and returns the note for a set from another preset it replaces.
std::optional<ConversionNote> record_origin(Project& project, const std::string& set_name, bool replaced,
                                            SetOrigin origin) {
  const SetOrigin* before = project.written.origin(set_name);
  if (before != nullptr && same_origin(*before, origin)) return std::nullopt;
  std::optional<ConversionNote> note;
  if (replaced && before != nullptr)
    note = ConversionNote{std::nullopt, "replaces the project converted from " + before->preset_folder + " on " +
                                            utc_date(before->converted_nanoseconds)};
  project.written.set_origin(set_name, std::move(origin));
  return note;
}

// Returns the options that shape the set as the record keeps them: the kit track's name when the
// pads go into a Drum Rack, or nothing.
std::string options_text(const BuildOptions& options) {
  return options.kit_name ? "drum-rack " + *options.kit_name : std::string();
}

// Returns what the set of the preset on `card` converted with `options` is built from, as far as
// it is known before the project is opened and the samples are looked at: nothing when the card
// could not be opened or its preset.xml cannot be looked at. Taken before preset.xml is read, so
// an edit made while it is read shows as a change next time.
std::optional<SetSources> sources_before_reading(const Result<PresetCard>& card, const BuildOptions& options) {
  if (!card) return std::nullopt;
  const Result<SampleRead> preset = sample_read(card->card, card->preset_place, "preset.xml");
  if (!preset || !preset->file) return std::nullopt;
  return SetSources{kVersion, options_text(options), {}, *preset->file, {}};
}

// Returns the project `requested` opened, when a conversion made one there before (its record is
// there), or nothing: a project is made only once its preset has been read.
Result<std::optional<Project>> open_converted_project(const fs::path& requested, const std::string& set_name) {
  const Result<std::optional<FileStatus>> record =
      entry_status(requested / path_from_utf8(kProjectInfoName) / path_from_utf8(kWrittenFilesName));
  if (!record || !*record) return std::nullopt;
  Result<Project> project = open_project(requested, set_name);
  if (!project) return fail(std::move(project.error()));
  return std::move(*project);
}

// A project converted before, opened before its preset is read: left as it is, with the summary
// the record keeps, or still to be converted into.
struct ConvertedProject {
  std::optional<Project> open;                 // to convert into
  std::optional<ConversionSummary> unchanged;  // when it was left as it is
};

// Opens the project `requested` when a conversion made one there before, and leaves it as it is,
// having moved it on so, when it was complete and its set is the one converting the preset of
// `card` and `origin` now would write from `sources`.
Result<ConvertedProject> check_converted_project(const fs::path& requested, const std::string& set_name,
                                                 const SetSources& sources, const PresetCard& card,
                                                 const SetOrigin& origin) {
  Result<std::optional<Project>> opened = open_converted_project(requested, set_name);
  if (!opened) return fail(std::move(opened.error()));
  if (!*opened) return ConvertedProject{};
  Project& project = **opened;
  if (project.state != ProjectState::checking) return ConvertedProject{std::move(*opened), std::nullopt};
  std::optional<ConversionSummary> kept =
      unchanged_summary(project, set_name, sources, origin, card.card, card.preset_place);
  if (!kept) return ConvertedProject{std::move(*opened), std::nullopt};
  if (Result<void> left = advance(project, ProjectStep::leave); !left) return fail(std::move(left.error()));
  return ConvertedProject{std::nullopt, std::move(kept)};
}

// Returns the preset read from `folder`, when it has pads within the limits; `name` is its project's.
Result<Preset> read_convertible_preset(const fs::path& folder, const std::string& name) {
  Result<Preset> preset = read_preset(folder);
  if (!preset) return fail(std::move(preset.error()));
  if (preset->pads.empty()) return fail(name + ": empty preset (no pads), nothing to convert");
  if (Result<void> within = check_preset_limits(*preset); !within) return fail(std::move(within.error()));
  return preset;
}

// Returns the summary of the set `build` made of `preset` with the copies `samples`.
ConversionSummary summary_of(const Preset& preset, SampleCopies& samples, LiveSetBuild& build) {
  ConversionSummary summary;
  summary.tempo = param_text(preset.globals, kTempo.name);  // as stored
  summary.missing_samples = std::move(samples.missing_samples);
  summary.silent_tracks = std::move(build.silent_tracks);
  summary.scenes = build.scene_count;
  summary.dropped_notes = build.dropped_notes;
  summary.notes = std::move(build.notes);
  summary.notes.insert(summary.notes.end(), samples.notes.begin(), samples.notes.end());
  summary.kit = std::move(build.pads);
  summary.pad_count = preset.pads.size();
  return summary;
}

// Returns the document compressed into the bytes of an .als file.
Result<std::string> set_file_bytes(const LiveSetBuild& build) {
  return gzip_compress(write_document(build.document.document_element()));
}

}  // namespace

Result<ConversionSummary> convert_preset(const fs::path& preset_folder, const std::optional<fs::path>& output_folder,
                                         const std::optional<std::string>& name_override,
                                         const ConvertOptions& options) {
  const Result<fs::path> folder = real_path(preset_folder);
  if (!folder) return fail(folder.error());
  BuildOptions build_options;
  // The kit track is named after the preset as the user knows it, not after its folder's safe name.
  if (options.drum_rack) build_options.kit_name = name_override.value_or(folder_name(*folder));
  const Result<PresetCard> card = open_preset_card(*folder);
  std::optional<SetSources> sources = sources_before_reading(card, build_options);
  const std::string name = safe_project_name(name_override ? *name_override : folder_name(*folder));
  const std::string set_name = name + ".als";
  const fs::path requested =
      output_folder ? *output_folder : folder->parent_path() / path_from_utf8(project_folder_name(name));
  const SetOrigin origin = origin_of(*folder);

  // A project converted before is opened first, under its lock, and left as it is when its set
  // is the one converting now would write: then preset.xml is not even read.
  ConvertedProject converted;
  if (sources) {
    Result<ConvertedProject> checked = check_converted_project(requested, set_name, *sources, *card, origin);
    if (!checked) return fail(std::move(checked.error()));
    if (checked->unchanged) return std::move(*checked->unchanged);
    converted = std::move(*checked);
  }
  Result<Preset> preset = read_convertible_preset(*folder, name);
  if (!preset) return fail(converted.open ? discard_conversion(*converted.open, preset.error()) : preset.error());
  Result<Project> project =
      converted.open ? Result<Project>(std::move(*converted.open)) : open_project(requested, set_name);
  if (!project) return fail(std::move(project.error()));
  const Result<std::optional<ExistingSet>> existing = existing_set_file(*project, set_name);
  if (!existing) return fail(discard_conversion(*project, existing.error()));
  // A set an interrupted run put in place, which the record expected: it is now the set written.
  if (*existing && !(*existing)->as_written && (*existing)->checksum)
    project->written.add(set_name, (*existing)->status, (*existing)->checksum);

  if (Result<void> copying = advance(*project, ProjectStep::copy); !copying)
    return fail(discard_conversion(*project, std::move(copying.error())));
  if (!card) return fail(discard_conversion(*project, card.error()));
  Result<SampleCopies> samples = copy_samples(
      *preset, *card, project->path, set_name, project->written, [&] { return project->written.save(project->info); },
      options.copy_progress);
  if (!samples) return fail(discard_conversion(*project, std::move(samples.error())));
  Result<LiveSetBuild> build = build_live_set(*preset, project->path, measure_samples(samples->copied), build_options);
  if (!build) return fail(discard_conversion(*project, std::move(build.error())));

  const Result<std::string> compressed = set_file_bytes(*build);
  if (!compressed) return fail(discard_conversion(*project, compressed.error()));
  if (Result<void> placed = place_set_file(*project, set_name, *compressed, *existing, samples->used); !placed)
    return fail(discard_conversion(*project, std::move(placed.error())));
  const std::optional<ConversionNote> replaced = record_origin(*project, set_name, existing->has_value(), origin);
  project->written.refer(set_name, samples->used, true);

  ConversionSummary summary = summary_of(*preset, *samples, *build);
  summary.set_path = project->path / path_from_utf8(set_name);
  if (sources) {
    sources->project = path_text(project->path);
    sources->samples = std::move(samples->reads);
    project->written.set_build(set_name, std::move(*sources), summary);  // the note of a replaced set told once
  }
  if (replaced) summary.notes.push_back(*replaced);
  Result<void> saved = advance(*project, ProjectStep::confirm);
  if (saved) saved = project->written.save(project->info);
  if (!saved) {
    saved.error() += "; the new set " + path_text(summary.set_path) + " is complete and in place";
    return fail(std::move(saved.error()));
  }
  return summary;
}

}  // namespace tessel
