// The card a preset lies on: the folder its sample names beginning with "/" start from, and the
// only folder its samples are read from.
#pragma once

#include <filesystem>

namespace tessel {

// Returns the card root of the preset folder `preset_folder` (absolute, free of symbolic links):
// the folder above its Presets folder (a card, or a copy of one), the name compared without the
// case of its letters, as FAT cards show it in capitals; a preset folder that is not inside a
// folder named Presets (one downloaded on its own, say) is its own card root.
std::filesystem::path card_root_of(const std::filesystem::path& preset_folder);

}  // namespace tessel
