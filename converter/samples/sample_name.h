// A sample's display name: its file name without the last extension.
#pragma once

#include <filesystem>
#include <string>

namespace tessel {

// Returns the file name without its last extension ("kick.wav" → "kick", ".hidden" stays).
std::string sample_name(const std::filesystem::path& path);

}  // namespace tessel
