// Which recorded origins name the preset converted now: its place on a named volume, else its folder.
#include "driver/set_origin.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

TEST(SetOrigin, NamesOnePresetByItsPlaceOnItsCard) {
  const auto on_card = [](const char* folder, const char* volume, const char* place) {
    return SetOrigin{folder, volume, 0, std::string(place)};
  };
  const auto recorded_before_places = [](const char* folder, const char* volume) {
    return SetOrigin{folder, volume, 0, std::nullopt};
  };
  const auto unnamed = [](const char* folder) { return SetOrigin{folder, "", 0, std::nullopt}; };
  struct Case {
    const char* what;
    SetOrigin a, b;
    bool same;
  };
  const Case cases[] = {
      {"one card, one folder", on_card("/media/u/CARD/Presets/Kit", "CARD", "Presets/Kit"),
       on_card("/media/u/CARD/Presets/Kit", "CARD", "Presets/Kit"), true},
      {"the card mounted elsewhere", on_card("/media/u/CARD/Presets/Kit", "CARD", "Presets/Kit"),
       on_card("/Volumes/CARD/Presets/Kit", "CARD", "Presets/Kit"), true},
      {"two folders of one name on one card", on_card("/media/u/CARD/Presets/Kit", "CARD", "Presets/Kit"),
       on_card("/media/u/CARD/Archive/Kit", "CARD", "Archive/Kit"), false},
      {"one place on two cards", on_card("/media/u/A/Presets/Kit", "A", "Presets/Kit"),
       on_card("/media/u/B/Presets/Kit", "B", "Presets/Kit"), false},
      {"two cards taking turns at one drive", on_card("E:\\Presets\\Kit", "A", "Presets/Kit"),
       on_card("E:\\Presets\\Kit", "B", "Presets/Kit"), false},
      {"no volume name: one folder", unnamed("/home/u/Kit"), unnamed("/home/u/Kit"), true},
      {"no volume name: two folders of one name", unnamed("/home/u/Kit"), unnamed("/home/u/Downloads/Kit"), false},
      {"a card and a disk", on_card("/media/u/CARD/Kit", "CARD", "Kit"), unnamed("/home/u/Kit"), false},
      {"recorded before places: a folder of one name on the card",
       recorded_before_places("/media/u/CARD/Presets/Kit", "CARD"),
       on_card("/Volumes/CARD/Archive/Kit", "CARD", "Archive/Kit"), true},
      {"recorded before places: another folder name", recorded_before_places("/media/u/CARD/Presets/Kit", "CARD"),
       on_card("/media/u/CARD/Presets/Pad", "CARD", "Presets/Pad"), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(same_origin(c.a, c.b), c.same) << c.what;
    EXPECT_EQ(same_origin(c.b, c.a), c.same) << c.what << ", the other way round";
  }
}

}  // namespace
}  // namespace tessel
