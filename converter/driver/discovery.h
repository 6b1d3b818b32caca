// Finds preset folders in a location given to app mode: a preset folder, a folder of presets,
// or a folder with a Presets folder (a whole card).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace tessel {

struct DiscoveredPreset {
  std::filesystem::path path;
  std::optional<std::string> name_override;
};

// Returns the preset folders found for `argument` ("location" or "location::project name", split
// by split_preset_argument), or the error naming a folder that does not exist or cannot be listed
// (a card's missing Presets folder is none).
Result<std::vector<DiscoveredPreset>> discover_presets(std::string_view argument);

// Returns the preset folders of `root`: itself when it is one, else those directly inside it in
// byte order of their names, else those inside its Presets folder (a card), which may be missing;
// or the error naming a folder that cannot be listed. A preset folder holds a preset.xml that is a
// regular file, links followed.
Result<std::vector<std::filesystem::path>> preset_folders(const std::filesystem::path& root);

// Returns the project name given after "::": trimmed of white space and made safe_project_name,
// or nothing when it is blank.
std::optional<std::string> given_project_name(std::string_view text);

// Returns the name an app-mode run gives `preset`'s project and set: the name given after "::"
// or else the preset folder's name as given, made safe_project_name.
std::string project_name(const DiscoveredPreset& preset);

// Returns the name of the project folder an app-mode run saves `preset` in: the project_folder_name
// of its project_name.
std::string project_folder_name(const DiscoveredPreset& preset);

// Returns the last ordinary component of `path` as UTF-8 (invalid sequences replaced by
// U+FFFD), or the empty text when it has none ("/", "..", ".").
std::string folder_name(const std::filesystem::path& path);

}  // namespace tessel
