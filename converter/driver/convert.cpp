// Converting one preset folder into one Live project folder: read, copy, build, write.
#include "driver/convert.h"

#include <cerrno>
#include <chrono>

#include "document/xml_writer.h"
#include "driver/copy_samples.h"
#include "driver/discovery.h"
#include "driver/gzip.h"
#include "driver/project_name.h"
#include "driver/written_files.h"
#include "files/file_error.h"
#include "files/file_status.h"
#include "files/folder.h"
#include "files/path_text.h"
#include "files/read_file.h"
#include "liveset/build_live_set.h"
#include "preset/limits.h"
#include "preset/reader.h"
#include "samples/measured_samples.h"

namespace tessel {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kProjectInfo = kProjectInfoName;
// How long a conversion waits for another one writing into the same project folder.
constexpr std::chrono::seconds kLockPatience{5};
// A set larger than this is not read back to compare its checksum; no set the converter writes
// comes near it.
constexpr std::size_t kMaxSetBytes = 64u << 20;

// The project folder while a conversion writes into it.
struct Project {
  fs::path path;  // absolute, free of symbolic links
  Folder folder;
  Folder info;    // its Ableton Project Info folder, which holds the record
  FileLock lock;  // held while this conversion writes here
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
  if (Result<void> refused = refuse_unrecorded_set(requested, set_name); !refused)
    return fail(std::move(refused.error()));
  if (Result<void> created = create_folders(requested / kProjectInfo); !created)
    return fail(std::move(created.error()));
  Result<fs::path> path = real_path(requested);
  if (!path) return fail(std::move(path.error()));
  Result<Folder> folder = Folder::open(*path);
  if (!folder) return fail(std::move(folder.error()));
  Result<Folder> info = folder->child(kProjectInfo, false);
  if (!info) return fail(std::move(info.error()));
  Result<std::optional<FileLock>> lock = info->lock(kLockFileName, kLockPatience);
  if (!lock) return fail(std::move(lock.error()));
  if (!*lock)
    return fail(path_text(*path) +
                ": another conversion is writing into this project folder; try again when it has finished");
  folder->remove_stale_temporaries();
  info->remove_stale_temporaries();
  WrittenFiles written = WrittenFiles::load(*info);
  return Project{std::move(*path), std::move(*folder), std::move(*info), std::move(**lock), std::move(written)};
}

// A set file already in the project folder, which a conversion wrote.
struct ExistingSet {
  FileStatus status;
  bool as_written;  // its size and time are the recorded ones, so its checksum is too
};

// Returns true when the file `name` in the project, of `status`, holds the content whose checksum
// the record keeps for it: the set as written, though copied or moved since.
bool holds_recorded_content(const Project& project, const std::string& name, const FileStatus& status) {
  const WrittenFile* recorded = project.written.find(name);
  if (recorded == nullptr || !recorded->checksum || status.kind != FileKind::regular || status.size != recorded->size)
    return false;
  const Result<std::string> content = read_small_file(project.path / path_from_utf8(name), kMaxSetBytes);
  return content && content_checksum(*content) == *recorded->checksum;
}

// Returns the set file `name` when it is there already and a conversion wrote it (so it may be
// replaced), nothing when there is none, or the error naming it when it is the user's.
Result<std::optional<ExistingSet>> existing_set_file(const Project& project, const std::string& name) {
  const Result<std::optional<FileStatus>> existing = project.folder.entry_status(name);
  if (!existing) return fail(existing.error());
  if (!*existing) return std::nullopt;
  if (project.written.wrote(name, **existing)) return ExistingSet{**existing, true};
  if (holds_recorded_content(project, name, **existing)) return ExistingSet{**existing, false};
  // The set is replaced without waiting for the disk (it is regenerable from the preset); after a
  // crash the system may leave it empty, which holds nothing of the user's.
  if (project.written.find(name) != nullptr && (*existing)->kind == FileKind::regular && (*existing)->size == 0)
    return ExistingSet{**existing, false};
  return fail(not_written_by_us(project.path / path_from_utf8(name)));
}

// Writes the set `bytes` as `name` unless the existing set already holds exactly them, and
// records it. The set is regenerable from the preset, so replacing it does not wait for the disk:
// the wait costs more than the whole conversion (fdatasync of its 124 KB here: 20 to 30 ms).
Result<void> write_set_file(Project& project, const std::string& name, std::string_view bytes,
                            const std::optional<ExistingSet>& existing) {
  const std::uint32_t checksum = content_checksum(bytes);
  const WrittenFile* recorded = project.written.find(name);
  if (existing && recorded && recorded->checksum == checksum && existing->status.size == bytes.size()) {
    if (!existing->as_written) project.written.add(name, existing->status, checksum);
    return {};
  }
  const Result<FileStatus> set_file =
      project.folder.write_atomically(name, bytes, existing ? std::optional(existing->status) : std::nullopt);
  if (!set_file) return fail(set_file.error());
  project.written.add(name, *set_file, checksum);
  return {};
}

// Returns the document compressed into the bytes of an .als file.
Result<std::string> set_file_bytes(const LiveSetBuild& build) {
  return gzip_compress(write_document(build.document.document_element()));
}

}  // namespace

Result<ConversionSummary> convert_preset(const fs::path& preset_folder, const std::optional<fs::path>& output_folder,
                                         const std::optional<std::string>& name_override) {
  const Result<fs::path> folder = real_path(preset_folder);
  if (!folder) return fail(folder.error());
  Result<Preset> preset = read_preset(*folder);
  if (!preset) return fail(std::move(preset.error()));

  const std::string name = safe_project_name(name_override ? *name_override : folder_name(*folder));
  if (preset->pads.empty()) return fail(name + ": empty preset (no pads), nothing to convert");
  if (Result<void> within = check_preset_limits(*preset); !within) return fail(std::move(within.error()));
  const std::string set_name = name + ".als";
  Result<Project> project = open_project(
      output_folder ? *output_folder : folder->parent_path() / path_from_utf8(name + " Project"), set_name);
  if (!project) return fail(std::move(project.error()));
  const Result<std::optional<ExistingSet>> existing = existing_set_file(*project, set_name);
  if (!existing) return fail(existing.error());

  Result<SampleCopies> samples = copy_samples(*preset, *folder, project->path, set_name, project->written);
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
  if (Result<void> written = write_set_file(*project, set_name, *compressed, *existing); !written)
    return fail(std::move(written.error()));
  if (Result<void> saved = project->written.save(project->info); !saved) return fail(std::move(saved.error()));

  summary.tempo = param_text(preset->globals, "globtempo");
  summary.missing_samples = std::move(samples->missing_samples);
  summary.silent_tracks = std::move(build->silent_tracks);
  summary.scenes = build->scene_count;
  summary.dropped_notes = build->dropped_notes;
  summary.notes = std::move(build->notes);
  summary.kit = std::move(build->kit);
  summary.pad_count = preset->pads.size();
  return summary;
}

}  // namespace tessel
