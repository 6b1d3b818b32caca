// Finding the projects of a run that came from other presets, by the origins their records keep,
// and the first free project name beside each. Nothing is written: the records are only read.
#include "driver/existing_projects.h"

#include <string_view>
#include <unordered_set>

#include "common/disk_name.h"
#include "driver/project_name.h"
#include "driver/set_origin.h"
#include "files/file_status.h"
#include "files/folder.h"
#include "files/path_text.h"

namespace tessel {

namespace {

namespace fs = std::filesystem;

enum class Standing { no_set, same_preset, other_preset };

// What the project folder `project` holds for the set `set_name` of the preset `now` comes from:
// no such set, one converted from that preset, or one from elsewhere (with its recorded origin).
std::pair<Standing, std::optional<SetOrigin>> standing_of(const fs::path& project, const std::string& set_name,
                                                          const SetOrigin& now) {
  const Result<std::optional<FileStatus>> set = entry_status(project / path_from_utf8(set_name));
  if (!set || !*set) return {Standing::no_set, std::nullopt};
  Result<Folder> folder = Folder::open(project);
  if (!folder) return {Standing::other_preset, std::nullopt};
  Result<Folder> info = folder->child(kProjectInfoName, false);
  if (!info) return {Standing::other_preset, std::nullopt};
  const WrittenFiles record = WrittenFiles::load(*info);
  const SetOrigin* origin = record.origin(set_name);
  if (origin == nullptr) return {Standing::other_preset, std::nullopt};
  if (same_origin(*origin, now)) return {Standing::same_preset, *origin};
  return {Standing::other_preset, *origin};
}

// The project folder names a run uses, compared as a disk that ignores case does.
class TakenNames {
 public:
  void add(std::string_view name) { keys_.insert(disk_name_key(name)); }
  bool contains(std::string_view name) const { return keys_.contains(disk_name_key(name)); }

 private:
  std::unordered_set<std::string> keys_;
};

// Returns the first free name of `base` whose project folder in `output_root` no preset of the
// run uses and that is either missing or holds a set converted from the preset `now` comes from.
std::string free_project_name(const fs::path& output_root, const std::string& base, const SetOrigin& now,
                              TakenNames& taken) {
  std::string chosen = first_free_name(base, [&](const std::string& candidate) {
    const std::string safe = safe_project_name(candidate);
    const std::string folder = project_folder_name(safe);
    if (taken.contains(folder)) return false;
    const fs::path project = output_root / path_from_utf8(folder);
    const Result<std::optional<FileStatus>> there = entry_status(project);
    return there && (!*there || standing_of(project, safe + ".als", now).first == Standing::same_preset);
  });
  taken.add(project_folder_name(safe_project_name(chosen)));
  return chosen;
}

}  // namespace

std::vector<ProjectFromElsewhere> projects_from_elsewhere(
    const fs::path& output_root, const std::vector<std::pair<std::size_t, DiscoveredPreset>>& presets) {
  TakenNames taken;
  for (const auto& [index, preset] : presets) taken.add(project_folder_name(preset));
  std::vector<ProjectFromElsewhere> found;
  for (const auto& [index, preset] : presets) {
    const Result<fs::path> folder = real_path(preset.path);
    if (!folder) continue;
    // As the run names them: the project after the folder as given, the set after the folder itself.
    const fs::path project = output_root / path_from_utf8(project_folder_name(preset));
    const std::string base = preset.name_override.value_or(folder_name(*folder));
    const SetOrigin now = origin_of(*folder);
    auto [standing, origin] = standing_of(project, safe_project_name(base) + ".als", now);
    if (standing != Standing::other_preset) continue;
    found.push_back({index, folder_name(preset.path), project, std::move(origin),
                     free_project_name(output_root, base, now, taken)});
  }
  return found;
}

}  // namespace tessel
