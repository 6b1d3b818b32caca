// Project names are made one folder name by the same rule on every system.
#include "driver/project_name.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

TEST(SafeProjectName, MakesOneFolderNameOnEverySystem) {
  struct Case {
    std::string_view name, safe;
  };
  const Case cases[] = {
      {"Kit", "Kit"},
      {"Ünï Kit 東京 🥁", "Ünï Kit 東京 🥁"},
      {"a/b\\c:d*e?f\"g<h>i|j", "a-b-c-d-e-f-g-h-i-j"},
      {std::string_view("tab\there\x01\x7f"
                        "end",
                        13),
       "tab-here--end"},
      {"..\\..\\escaped", "..-..-escaped"},
      {".", "-"},
      {"..", "--"},
      {"", "-"},
      {"Kit.", "Kit-"},
      {"Kit . ", "Kit---"},
      {"CON", "CON-"},
      {"con.als", "con-.als"},
      {"Aux .x", "Aux -.x"},
      {"COM1", "COM1-"},
      {"lpt9.txt", "lpt9-.txt"},
      {"COM0", "COM0"},
      {"CONSOLE", "CONSOLE"},
      {"NULL.x", "NULL.x"},
  };
  for (const Case& c : cases) EXPECT_EQ(safe_project_name(c.name), c.safe) << c.name;
}

}  // namespace
}  // namespace tessel
