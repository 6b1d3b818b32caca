// Number text, white space trimming, parameter reading, note events and pad labels.
#include "preset/model.h"
#include "preset/number_text.h"
#include "preset/white_space.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace tessel {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

struct IntCase {
  const char* stored;
  std::int64_t expected;
};

// Of several entries with one name the last in document order counts, whether the element has
// a few attributes or many (the two take different sorting paths).
TEST(ParamMap, KeepsTheLastOfEqualNamesAndFindsEveryName) {
  for (const std::size_t count : {std::size_t{3}, std::size_t{100}}) {
    SCOPED_TRACE(std::to_string(count) + " attributes");
    std::vector<ParamMap::Entry> entries;
    for (std::size_t i = count; i-- > 0;) entries.emplace_back("n" + std::to_string(i), "first");
    for (std::size_t i = 0; i < count; i += 2) entries.emplace_back("n" + std::to_string(i), "second");
    const ParamMap map(std::move(entries));
    ASSERT_EQ(map.size(), count);
    for (std::size_t i = 0; i < count; ++i)
      EXPECT_EQ(param_text(map, "n" + std::to_string(i)), i % 2 == 0 ? "second" : "first") << count << " " << i;
    EXPECT_FALSE(map.contains("n"));
    EXPECT_TRUE(std::ranges::is_sorted(map, {}, &ParamMap::Entry::first));
  }
}

TEST(ParamMap, IndexingAddsOnceAndEmplaceNeverReplaces) {
  ParamMap map{{"b", "1"}};
  map["a"] = "2";
  map["b"] = "3";
  EXPECT_FALSE(map.emplace("a", "4"));
  EXPECT_TRUE(map.emplace("c", "5"));
  EXPECT_EQ(map, (ParamMap{{"a", "2"}, {"b", "3"}, {"c", "5"}}));
}

TEST(ParamInt, ReadsTrimmedRealTextTruncatedTowardZero) {
  const IntCase cases[] = {
      {"7", 7},
      {"64.7", 64},
      {"-64.7", -64},
      {"-0.5", 0},
      {"12.9", 12},
      {"1e3", 1000},
      {"+7", 7},
      {"1.", 1},
      {".5", 0},
      {"2.5E3", 2500},
      {" 5 ", 5},
      {"\t\n5\r\n", 5},
      {"\u00A05\u3000", 5},        // no-break space and ideographic space
      {"\u20285\u2029\u0085", 5},  // line and paragraph separators, next line
      {"1e400", kMax},
      {"-1e400", kMin},
      {"9223372036854775807", kMax},  // rounds to 2^63 as a double
      {"-9223372036854775808", kMin},
      {"1e18", 1'000'000'000'000'000'000},
      {"inf", kMax},
      {"-Infinity", kMin},
      {"nan", 0},
      {"-NaN", 0},
      {"1e-400", 0},
      {"0.000000000000000000000000000000000000000000000000000000000000001e-300", 0},
  };
  for (const IntCase& c : cases) {
    const ParamMap map{{"v", c.stored}};
    EXPECT_EQ(param_int(map, "v", -99), c.expected) << "stored: '" << c.stored << "'";
  }
}

TEST(ParamInt, GivesDefaultForAbsentOrNonNumericText) {
  const char* not_numbers[] = {
      "",        " ", "word", "1,5", "0x10",   "1e",    "1e+",     ".",
      "+",       "-", "--1",  "1 2", "nan(1)", "infin", "\u200B5",  // zero-width space is not White_Space
      "5\u00A0x"};
  for (const char* text : not_numbers) {
    const ParamMap map{{"v", text}};
    EXPECT_EQ(param_int(map, "v", 42), 42) << "stored: '" << text << "'";
  }
  EXPECT_EQ(param_int({}, "v", -3), -3);
  EXPECT_EQ(param_int({{"V", "1"}}, "v", 9), 9) << "names are case-sensitive";
}

TEST(ParseReal, AcceptsOnlyRealNumberTextWithNothingAround) {
  struct Case {
    const char* text;
    std::optional<double> expected;
  };
  const Case cases[] = {
      {"120", 120.0},
      {"-3", -3.0},
      {"1.", 1.0},
      {".5", 0.5},
      {"2.5e3", 2500.0},
      {"+7", 7.0},
      {"1E-2", 0.01},
      {"120.5", 120.5},
      {"", std::nullopt},
      {" 120", std::nullopt},
      {"120 ", std::nullopt},
      {"1,5", std::nullopt},
      {"0x10", std::nullopt},
      {"1e", std::nullopt},
      {".", std::nullopt},
      {"e5", std::nullopt},
      {"1.2.3", std::nullopt},
      {"nan(x)", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_real(c.text), c.expected) << "text: '" << c.text << "'";
  EXPECT_EQ(parse_real("1e999"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(parse_real("-1e999"), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(parse_real("INFINITY"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(parse_real("1e-999"), 0.0);
  EXPECT_TRUE(std::isnan(*parse_real("NaN")));
}

TEST(ParamReal, ParsesUntrimmedTextAndFallsBack) {
  const ParamMap map{{"tempo", "128"}, {"padded", " 128"}, {"word", "fast"}};
  EXPECT_EQ(param_real(map, "tempo", 120), 128);
  EXPECT_EQ(param_real(map, "padded", 120), 120);
  EXPECT_EQ(param_real(map, "word", 120), 120);
  EXPECT_EQ(param_real(map, "absent", 120), 120);
}

TEST(ParamText, GivesStoredTextOrEmpty) {
  const ParamMap map{{"globtempo", " 128 "}};
  EXPECT_EQ(param_text(map, "globtempo"), " 128 ");
  EXPECT_EQ(param_text(map, "swing"), "");
}

TEST(PadIndex, IsRowTimesFourPlusColumnWrapping) {
  EXPECT_EQ(pad_index(0, 0), 0);
  EXPECT_EQ(pad_index(1, 2), 6);
  EXPECT_EQ(pad_index(3, 3), 15);
  EXPECT_EQ(pad_index(-1, 0), -4);
  EXPECT_EQ(pad_index(0, 7), 7);
  EXPECT_EQ(pad_index(kMax, 0), -4);
  EXPECT_EQ(pad_index(kMin, kMin), kMin);
  EXPECT_EQ(pad_index(0, kMax), kMax);
}

TEST(PadLabel, NamesGridPositionsAndMarksOtherRows) {
  struct Case {
    PadIndex index;
    const char* label;
  };
  const Case cases[] = {{0, "A1"},  {3, "A4"},   {4, "B1"},  {6, "B3"},  {15, "D4"},   {16, "?1"},  {19, "?4"},
                        {-1, "A0"}, {-3, "A-2"}, {-4, "?1"}, {-5, "?0"}, {kMax, "?4"}, {kMin, "?1"}};
  for (const Case& c : cases) EXPECT_EQ(pad_label(c.index), c.label) << "index " << c.index;
}

TEST(TrimWhiteSpace, RemovesUnicodeWhiteSpaceOnBothEnds) {
  EXPECT_EQ(trim_white_space("\u2003 a b \u1680\v"), "a b");
  EXPECT_EQ(trim_white_space("\u00A0"), "");
  EXPECT_EQ(trim_white_space("é"), "é");
}

}  // namespace
}  // namespace tessel
