// The SampleRef block through which a set points at a sample copied into its project folder.
#include <algorithm>
#include <optional>
#include <string>

#include "common/text.h"
#include "samples/sample_ref.h"

namespace tessel {
namespace {

// Returns `sample` relative to `folder` as "/"-joined text, or nothing when it does not lie
// below the folder. Compares whole components, so "/a/bc" is not below "/a/b".
std::optional<std::string> relative_below(const std::filesystem::path& sample,
                                          const std::filesystem::path& folder) {
  auto s = sample.begin();
  for (const auto& component : folder) {
    if (component.empty()) continue;  // a trailing separator
    if (s == sample.end() || *s != component) return std::nullopt;
    ++s;
  }
  std::string relative;
  for (; s != sample.end(); ++s) {
    if (s->empty()) continue;
    if (!relative.empty()) relative += '/';
    relative += path_text(*s);
  }
  if (relative.empty()) return std::nullopt;
  return relative;
}

// Returns the path as Live writes it into a set: "/" between components on every platform, so on
// Windows a drive-letter path such as C:/Users/x/kick.wav.
std::string live_path_text(const std::filesystem::path& path) {
  std::string text = path_text(path);
  if constexpr (std::filesystem::path::preferred_separator == '\\') std::ranges::replace(text, '\\', '/');
  return text;
}

}  // namespace

Result<void> write_sample_ref(Element sample_ref, const std::filesystem::path& sample,
                              const std::filesystem::path& project_folder, std::int64_t modified,
                              std::int64_t default_duration, std::uint32_t default_sample_rate) {
  auto file_ref = require_path(sample_ref, "FileRef");
  if (!file_ref) return fail(file_ref.error());
  if (auto done = set_value(sample_ref, "FileRef/RelativePathType", Value(3)); !done) return done;
  const auto relative = relative_below(sample, project_folder);
  if (!relative) return fail("sample outside the project");

  const std::pair<const char*, Value> file_fields[] = {
      {"FileRef/RelativePath", Value(*relative)}, {"FileRef/Path", Value(live_path_text(sample))},
      {"FileRef/Type", Value(2)},                 {"FileRef/LivePackName", Value("")},
      {"FileRef/LivePackId", Value("")},          {"FileRef/OriginalFileSize", Value(0)},
      {"FileRef/OriginalCrc", Value(0)},
  };
  for (const auto& [path, value] : file_fields) {
    if (auto done = set_value(sample_ref, path, value); !done) return done;
  }

  const std::pair<const char*, Value> ref_fields[] = {
      {"LastModDate", Value(modified)},
      {"DefaultDuration", Value(default_duration)},
      {"DefaultSampleRate", Value(default_sample_rate)},
  };
  for (const auto& [path, value] : ref_fields) {
    if (auto done = set_value(sample_ref, path, value); !done) return done;
  }
  return {};
}

}  // namespace tessel
