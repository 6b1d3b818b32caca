// The card a preset lies on: the folder above its Presets folder, or the preset folder itself.
#include "driver/preset_card.h"

#include <gtest/gtest.h>

#include "files/path_text.h"
#include "support/platform.h"

namespace tessel {
namespace {

TEST(PresetCard, IsAbovePresetsOrThePresetFolderItself) {
  struct Case {
    const char* preset;
    const char* root;
  };
  const Case cases[] = {
      {"/media/u/CARD/Presets/Kit", "/media/u/CARD"},
      {"/media/u/CARD/PRESETS/Kit", "/media/u/CARD"},  // as a FAT card may show it
      {"/media/u/CARD/presets/Kit", "/media/u/CARD"},
      {"/home/u/Backup/Presets/Kit", "/home/u/Backup"},  // a copy of a card
      {"/Presets/Kit", "/"},
      {"/home/u/Downloads/Kit", "/home/u/Downloads/Kit"},  // a preset downloaded on its own
      {"/media/u/CARD/Archive/Kit", "/media/u/CARD/Archive/Kit"},
      {"/media/u/CARD/My Presets/Kit", "/media/u/CARD/My Presets/Kit"},
      {"/media/u/CARD/Presets", "/media/u/CARD/Presets"},  // a preset folder named Presets
      {"/cards/Presets/Presets/Kit", "/cards/Presets"},
      {"/Kit", "/Kit"},
  };
  // Absolute paths of this system: on Windows they begin with a drive.
  const std::string drive = testing::kWindows ? "C:" : "";
  for (const Case& c : cases)
    EXPECT_EQ(path_text(card_root_of(path_from_utf8(drive + c.preset))), path_text(path_from_utf8(drive + c.root)))
        << c.preset;
}

}  // namespace
}  // namespace tessel
