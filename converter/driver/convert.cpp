#include "driver/convert.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "common/text.h"
#include "document/xml_writer.h"
#include "driver/copy_samples.h"
#include "driver/discovery.h"
#include "driver/gzip.h"
#include "liveset/build_live_set.h"
#include "preset/reader.h"
#include "samples/measured_samples.h"

namespace tessel {

namespace {

namespace fs = std::filesystem;

// Returns the absolute path of `path` without symbolic links, "." or "..", or the system
// error text.
Result<fs::path> real_path(const fs::path& path) {
  std::error_code ec;
  fs::path resolved = fs::canonical(path, ec);
  if (ec) return fail(system_error_text(ec));
  return resolved;
}

// Creates `folder`/Ableton Project Info and every missing parent; returns the system error text.
Result<void> create_project_folder(const fs::path& folder) {
  // An empty path names no folder; joined with a name it would mean the current folder.
  if (folder.empty()) return fail(system_error_text(ENOENT));
  std::error_code ec;
  fs::create_directories(folder / "Ableton Project Info", ec);
  if (ec) return fail(system_error_text(ec));
  return {};
}

// Writes `bytes` to `path`, creating or truncating it (0666 before the umask). A symbolic link
// at `path` is refused rather than written through. Returns the system error text.
Result<void> write_file(const fs::path& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return fail(system_error_text(errno));
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      return fail(system_error_text(error));
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) return fail(system_error_text(errno));
  return {};
}

}  // namespace

Result<ConversionSummary> convert_preset(const fs::path& preset_folder,
                                         const std::optional<fs::path>& output_folder,
                                         const std::optional<std::string>& name_override) {
  const Result<fs::path> folder = real_path(preset_folder);
  if (!folder) return fail(path_text(preset_folder) + ": " + folder.error());
  Result<Preset> preset = read_preset(*folder);
  if (!preset) return fail(std::move(preset.error()));

  const std::string name = name_override ? *name_override : folder_name(*folder);
  if (preset->pads.empty()) return fail(name + ": empty preset (no pads), nothing to convert");
  const fs::path requested_project =
      output_folder ? *output_folder : folder->parent_path() / (name + " Project");
  if (Result<void> created = create_project_folder(requested_project); !created)
    return fail(std::move(created.error()));
  const Result<fs::path> project = real_path(requested_project);
  if (!project) return fail(project.error());

  Result<SampleCopies> samples = copy_samples(*preset, *folder, *project);
  if (!samples) return fail(std::move(samples.error()));
  Result<LiveSetBuild> build = build_live_set(*preset, *project, measure_samples(samples->copied));
  if (!build) return fail(std::move(build.error()));

  ConversionSummary summary;
  summary.set_path = *project / (name + ".als");
  const Result<std::string> compressed = gzip_compress(write_document(build->document.document_element()));
  if (!compressed) return fail(compressed.error());
  if (Result<void> written = write_file(summary.set_path, *compressed); !written)
    return fail(std::move(written.error()));

  summary.tempo = param_text(preset->globals, "globtempo");
  summary.missing_samples = std::move(samples->missing_samples);
  summary.silent_tracks = std::move(build->silent_tracks);
  summary.scenes = build->scene_count;
  summary.dropped_notes = build->dropped_notes;
  summary.pad_count = preset->pads.size();
  return summary;
}

}  // namespace tessel
