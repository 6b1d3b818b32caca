// The name of the volume (a card, a disk) a folder lies on, as the system shows it to people.
#pragma once

#include <filesystem>
#include <string>

namespace tessel {

// A volume as people know it: its name, and the folder the system shows it at.
struct Volume {
  std::string name;
  std::filesystem::path root;  // where the volume's own root folder is, when it has a name
};

// Returns the volume holding `path` (absolute): named by its label on Windows, by the folder it
// is mounted as below /Volumes on macOS and below /media or /run/media on Linux. The name is
// empty where the system gives none (the system's own disk, a folder mounted elsewhere).
Volume volume_of(const std::filesystem::path& path);

}  // namespace tessel
