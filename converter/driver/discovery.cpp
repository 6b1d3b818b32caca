// Finding preset folders in the locations given in app mode.
#include "driver/discovery.h"

#include <algorithm>

#include "driver/preset_argument.h"
#include "driver/project_name.h"
#include "files/file_status.h"
#include "files/folder.h"
#include "files/path_text.h"
#include "preset/model.h"
#include "preset/white_space.h"

namespace tessel {

namespace {

namespace fs = std::filesystem;

// A candidate whose status cannot be read counts as no preset, so presets_inside passes over it
// instead of failing the whole search.
bool is_preset_folder(const fs::path& folder) {
  const Result<FileStatus> status = file_status(folder / path_from_utf8("preset.xml"));
  return status && status->kind == FileKind::regular;
}

// Returns the preset folders directly inside `folder`, in byte order of their names, or the
// error naming the folder when it cannot be listed.
Result<std::vector<fs::path>> presets_inside(const fs::path& folder) {
  const Result<std::vector<std::string>> names = folder_entry_names(folder);
  if (!names) return fail(names.error());
  std::vector<fs::path> found;
  for (const std::string& name : *names) {
    fs::path candidate = folder / path_from_utf8(name);
    if (is_preset_folder(candidate)) found.push_back(std::move(candidate));
  }
  std::ranges::sort(found, {}, [](const fs::path& p) -> const fs::path::string_type& { return p.native(); });
  return found;
}

}  // namespace

// The first level that holds a preset wins: `root` itself, then its direct subfolders, then those
// of "Presets". With both root/Kit and root/Presets/Bass as presets, only Kit is returned.
Result<std::vector<fs::path>> preset_folders(const fs::path& root) {
  if (is_preset_folder(root)) return std::vector<fs::path>{root};
  Result<std::vector<fs::path>> inside = presets_inside(root);
  if (!inside || !inside->empty()) return inside;
  const fs::path card_presets = root / path_from_utf8("Presets");
  const Result<std::optional<FileStatus>> there = entry_status(card_presets);
  // Without a "Presets" entry the result is the empty list, not an error. When its status fails,
  // the listing below is still tried, so that an error can name that folder.
  if (there && !*there) return inside;
  return presets_inside(card_presets);
}

Result<std::vector<DiscoveredPreset>> discover_presets(std::string_view argument) {
  const PresetArgument given = split_preset_argument(argument);
  std::optional<std::string> name;
  if (given.project_name) name = given_project_name(*given.project_name);
  Result<std::vector<fs::path>> folders = preset_folders(path_from_utf8(given.location));
  if (!folders) return fail(std::move(folders.error()));
  std::vector<DiscoveredPreset> presets;
  for (fs::path& folder : *folders) presets.push_back({std::move(folder), std::nullopt});
  // One name cannot serve several presets, whose projects would then share it; with two or more it
  // is dropped and each goes by its folder name.
  if (presets.size() == 1) presets.front().name_override = std::move(name);
  return presets;
}

// Blank text counts as no name given, so project_name falls back to the folder name.
std::optional<std::string> given_project_name(std::string_view text) {
  const std::string_view name = trim_white_space(text);
  if (name.empty()) return std::nullopt;
  return safe_project_name(name);
}

std::string project_name(const DiscoveredPreset& preset) {
  return safe_project_name(preset.name_override.value_or(folder_name(preset.path)));
}

std::string project_folder_name(const DiscoveredPreset& preset) { return project_folder_name(project_name(preset)); }

// Iterating a path yields an empty last component for a trailing separator, so "card/Kit/" and
// "card/Kit/." both give "Kit".
std::string folder_name(const fs::path& path) {
  fs::path last;
  for (const fs::path& component : path)
    if (!component.empty() && component != ".") last = component;
  // A path ending in ".." or made of a root alone names no folder, so the result is empty.
  if (last.empty() || last == ".." || last.has_root_path()) return {};
  return path_text(last);
}

}  // namespace tessel
