// Texts of paths: UTF-16 (Windows' paths) to UTF-8, and paths named by UTF-8 text.
#include "common/utf8.h"
#include "files/path_text.h"

#include <gtest/gtest.h>

#include "support/platform.h"

namespace tessel {
namespace {

TEST(LossyUtf8, ConvertsUtf16AndReplacesUnpairedSurrogates) {
  const struct {
    std::u16string units;
    std::string utf8;
  } cases[] = {
      {u"Kit", "Kit"},
      {u"caf\u00e9 \u20ac", "caf\xC3\xA9 \xE2\x82\xAC"},
      {u"\U0001F941", "\xF0\x9F\xA5\x81"},            // a pair: one character
      {std::u16string(u"a\xD83E"), "a\xEF\xBF\xBD"},  // high surrogate at the end
      {std::u16string(u"\xDD41"
                      u"b"),
       "\xEF\xBF\xBD"
       "b"},  // low surrogate alone
      {std::u16string(u"\xD83E"
                      u"c"),
       "\xEF\xBF\xBD"
       "c"},  // high surrogate, no low after
      {std::u16string(u"\xD83E\xD83E\xDD41"), "\xEF\xBF\xBD\xF0\x9F\xA5\x81"},
  };
  for (std::size_t k = 0; k < std::size(cases); ++k)
    EXPECT_EQ(lossy_utf8(cases[k].units), cases[k].utf8) << "case " << k;
}

TEST(PathFromUtf8, NamesTheFileTheTextSpells) {
  const std::string name = "Kit \xC3\xA9/\xF0\x9F\xA5\x81 Kick.wav";
  const std::filesystem::path path = path_from_utf8(name);
  EXPECT_EQ(path_text(path), testing::shown(name));
  EXPECT_EQ(path_text(path.filename()), "\xF0\x9F\xA5\x81 Kick.wav");
  // Bytes that are no UTF-8 stay as they are where paths are bytes; wide paths cannot hold them.
  EXPECT_EQ(path_text(path_from_utf8("a\xFF")), "a\xEF\xBF\xBD");
  EXPECT_EQ(path_from_utf8("a\xFF").native().size(), 2u);
}

TEST(PathText, ShowsWindowsPathsWithBackslashes) {
  if (!testing::kWindows) GTEST_SKIP() << "POSIX paths are shown as they are";
  EXPECT_EQ(path_text(path_from_utf8("C:/Users/x/Kit Project/kick.wav")), "C:\\Users\\x\\Kit Project\\kick.wav");
}

}  // namespace
}  // namespace tessel
