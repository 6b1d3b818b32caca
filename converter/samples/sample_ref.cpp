// The SampleRef block through which a set points at a sample copied into its project folder.
#include <algorithm>
#include <optional>
#include <string>

#include "document/template_paths.h"
#include "files/path_text.h"
#include "samples/sample_ref.h"

namespace tessel {
namespace {

// Returns `sample` relative to `folder` as "/"-joined text, or nothing when it does not lie
// below the folder. Compares whole components, so "/a/bc" is not below "/a/b".
std::optional<std::string> relative_below(const std::filesystem::path& sample, const std::filesystem::path& folder) {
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
  set_value(sample_ref, paths::sample_ref::relative_path_type, Value(3));
  const auto relative = relative_below(sample, project_folder);
  if (!relative) return fail("sample outside the project");
  set_value(sample_ref, paths::sample_ref::relative_path, Value(*relative));
  set_value(sample_ref, paths::sample_ref::path, Value(live_path_text(sample)));
  set_value(sample_ref, paths::sample_ref::type, Value(2));
  set_value(sample_ref, paths::sample_ref::live_pack_name, Value(""));
  set_value(sample_ref, paths::sample_ref::live_pack_id, Value(""));
  set_value(sample_ref, paths::sample_ref::original_file_size, Value(0));
  set_value(sample_ref, paths::sample_ref::original_crc, Value(0));
  set_value(sample_ref, paths::sample_ref::last_mod_date, Value(modified));
  set_value(sample_ref, paths::sample_ref::default_duration, Value(default_duration));
  set_value(sample_ref, paths::sample_ref::default_sample_rate, Value(default_sample_rate));
  return {};
}

}  // namespace tessel
