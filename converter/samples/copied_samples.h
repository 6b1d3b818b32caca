// Which samples made it into the project folder.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace tessel {

// Sample name (as stored in the Preset) → absolute path of its copy in the project folder.
// A sample counts as present exactly when its name is a key.
using CopiedSamples = std::map<std::string, std::filesystem::path>;

}  // namespace tessel
