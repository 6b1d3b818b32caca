// The card root of a preset folder, and the card opened for reading the preset.
#include "driver/preset_card.h"

#include "common/ascii.h"
#include "files/path_text.h"

namespace tessel {

std::filesystem::path card_root_of(const std::filesystem::path& preset_folder) {
  const std::filesystem::path parent = preset_folder.parent_path();
  if (!preset_folder.has_relative_path() || !parent.has_relative_path()) return preset_folder;
  if (!equals_ignoring_ascii_case(path_text(parent.filename()), "Presets")) return preset_folder;
  return parent.parent_path();
}

Result<PresetCard> open_preset_card(const std::filesystem::path& preset_folder) {
  const std::filesystem::path root = card_root_of(preset_folder);
  Result<CardRoot> card = CardRoot::open(root);
  if (!card) return fail(std::move(card.error()));
  return PresetCard{preset_folder, std::move(*card), place_below(preset_folder, root)};
}

}  // namespace tessel
