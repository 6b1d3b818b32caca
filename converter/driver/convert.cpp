// Converting one preset folder into one Live project folder: read, copy, build, write.
#include "driver/convert.h"

#include <cerrno>

#include "common/text.h"
#include "document/xml_writer.h"
#include "driver/copy_samples.h"
#include "driver/discovery.h"
#include "driver/gzip.h"
#include "driver/written_files.h"
#include "files/file_status.h"
#include "files/folder.h"
#include "liveset/build_live_set.h"
#include "preset/limits.h"
#include "preset/reader.h"
#include "samples/measured_samples.h"

namespace tessel {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kProjectInfo = "Ableton Project Info";

// The project folder while a conversion writes into it.
struct Project {
  fs::path path;  // absolute, free of symbolic links
  Folder folder;
  Folder info;    // its Ableton Project Info folder, which holds the record
  WrittenFiles written;
};

// Refuses a set file `set_name` in the folder `requested` when that folder has no Ableton Project
// Info, and so no record that could show the file to be this converter's. Every other case needs
// the record, which existing_set_file reads once the project is open.
Result<void> refuse_unrecorded_set(const fs::path& requested, const std::string& set_name) {
  const Result<fs::path> folder = real_path(requested);
  if (!folder) return {};
  const Result<std::optional<FileStatus>> info = entry_status(*folder / kProjectInfo);
  if (!info || *info) return {};
  const fs::path set = *folder / path_from_utf8(set_name);
  const Result<std::optional<FileStatus>> existing = entry_status(set);
  if (existing && *existing) return fail(not_written_by_us(set));
  return {};
}

// Returns the project folder `requested`, created with its Ableton Project Info folder and every
// missing parent, and cleared of temporaries that interrupted conversions left there. A folder
// refused for its set `set_name` is refused before anything is created in it.
Result<Project> open_project(const fs::path& requested, const std::string& set_name) {
  // An empty path names no folder; joined with a name it would mean the current folder.
  if (requested.empty()) return fail("empty output folder: " + system_error_text(ENOENT));
  if (Result<void> refused = refuse_unrecorded_set(requested, set_name); !refused) return fail(std::move(refused.error()));
  if (Result<void> created = create_folders(requested / kProjectInfo); !created) return fail(std::move(created.error()));
  Result<fs::path> path = real_path(requested);
  if (!path) return fail(std::move(path.error()));
  Result<Folder> folder = Folder::open(*path);
  if (!folder) return fail(std::move(folder.error()));
  Result<Folder> info = folder->child(kProjectInfo, false);
  if (!info) return fail(std::move(info.error()));
  folder->remove_stale_temporaries();
  info->remove_stale_temporaries();
  WrittenFiles written = WrittenFiles::load(*info);
  return Project{std::move(*path), std::move(*folder), std::move(*info), std::move(written)};
}

// Returns whether a set file `name` is there already, which a conversion wrote (so it may be
// replaced), or the error naming it when it is the user's.
Result<bool> existing_set_file(const Project& project, const std::string& name) {
  const Result<std::optional<FileStatus>> existing = project.folder.entry_status(name);
  if (!existing) return fail(existing.error());
  if (*existing && !project.written.wrote(name, **existing)) return fail(not_written_by_us(project.path / path_from_utf8(name)));
  return existing->has_value();
}

// Returns the document compressed into the bytes of an .als file.
Result<std::string> set_file_bytes(const LiveSetBuild& build) {
  return gzip_compress(write_document(build.document.document_element()));
}

}  // namespace

Result<ConversionSummary> convert_preset(const fs::path& preset_folder,
                                         const std::optional<fs::path>& output_folder,
                                         const std::optional<std::string>& name_override) {
  const Result<fs::path> folder = real_path(preset_folder);
  if (!folder) return fail(folder.error());
  Result<Preset> preset = read_preset(*folder);
  if (!preset) return fail(std::move(preset.error()));

  const std::string name = name_override ? *name_override : folder_name(*folder);
  if (preset->pads.empty()) return fail(name + ": empty preset (no pads), nothing to convert");
  if (Result<void> within = check_preset_limits(*preset); !within) return fail(std::move(within.error()));
  const std::string set_name = name + ".als";
  Result<Project> project =
      open_project(output_folder ? *output_folder : folder->parent_path() / path_from_utf8(name + " Project"), set_name);
  if (!project) return fail(std::move(project.error()));
  const Result<bool> replacing = existing_set_file(*project, set_name);
  if (!replacing) return fail(replacing.error());

  Result<SampleCopies> samples = copy_samples(*preset, *folder, project->path, project->written);
  if (!samples) {
    // The copies made so far are this converter's; the next conversion may replace them.
    (void)project->written.save(project->info);
    return fail(std::move(samples.error()));
  }
  Result<LiveSetBuild> build = build_live_set(*preset, project->path, measure_samples(samples->copied));
  if (!build) return fail(std::move(build.error()));

  ConversionSummary summary;
  summary.set_path = project->path / path_from_utf8(set_name);
  const Result<std::string> compressed = set_file_bytes(*build);
  if (!compressed) return fail(compressed.error());
  // The new set reaches the disk before it takes the old one's place, so even a power cut leaves
  // one of the two whole. Without an old set there is nothing to lose, and the wait is saved.
  const Result<FileStatus> set_file = project->folder.write_atomically(
      set_name, *compressed, *replacing ? Durability::synced : Durability::unsynced);
  if (!set_file) return fail(set_file.error());
  project->written.add(set_name, *set_file);
  if (Result<void> saved = project->written.save(project->info); !saved) return fail(std::move(saved.error()));

  summary.tempo = param_text(preset->globals, "globtempo");
  summary.missing_samples = std::move(samples->missing_samples);
  summary.silent_tracks = std::move(build->silent_tracks);
  summary.scenes = build->scene_count;
  summary.dropped_notes = build->dropped_notes;
  summary.notes = std::move(build->notes);
  summary.pad_count = preset->pads.size();
  return summary;
}

}  // namespace tessel
