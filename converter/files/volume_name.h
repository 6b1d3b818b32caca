// The name of the volume (a card, a disk) a folder lies on, as the system shows it to people.
#pragma once

#include <filesystem>
#include <string>

namespace tessel {

// Returns the name of the volume holding `path` (absolute): its label on Windows, the folder it
// is mounted as below /Volumes on macOS and below /media or /run/media on Linux. The empty text
// where the system gives none (the system's own disk, a folder mounted elsewhere).
std::string volume_name(const std::filesystem::path& path);

}  // namespace tessel
