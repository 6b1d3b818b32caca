// The card a preset lies on: the folder its sample names beginning with "/" start from, and the
// only folder its samples are read from.
#pragma once

#include <filesystem>
#include <string>

#include "common/result.h"
#include "files/card_root.h"

namespace tessel {

// Returns the card root of the preset folder `preset_folder` (absolute, free of symbolic links):
// the folder above its Presets folder (a card, or a copy of one), the name compared without the
// case of its letters, as FAT cards show it in capitals; a preset folder that is not inside a
// folder named Presets (one downloaded on its own, say) is its own card root.
std::filesystem::path card_root_of(const std::filesystem::path& preset_folder);

// A preset folder with its card open: everything of the preset is read through `card`.
struct PresetCard {
  std::filesystem::path folder;  // the preset folder, absolute and free of symbolic links
  CardRoot card;                 // its card root (see card_root_of), open
  std::string preset_place;      // the preset folder's path below the card root, "/"-separated
};

// Returns the card of the preset folder `preset_folder` (absolute, free of symbolic links) opened,
// or the error of opening its card root.
Result<PresetCard> open_preset_card(const std::filesystem::path& preset_folder);

}  // namespace tessel
