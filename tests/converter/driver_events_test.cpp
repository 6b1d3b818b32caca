// App-mode event lines: JSON strings, key order, the index and the notes of a result.
#include "driver/events.h"

#include <gtest/gtest.h>

#include "support/platform.h"

namespace tessel {
namespace {

TEST(JsonString, EscapesOnlyQuoteBackslashAndControlCharacters) {
  struct Case {
    std::string text;
    std::string json;
  };
  const Case cases[] = {
      {"Kit", R"("Kit")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"a\\b", R"("a\\b")"},
      {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
      {std::string("\0\x01\x0b\x1f", 4), R"("\u0000\u0001\u000b\u001f")"},
      {"/ \x7f", "\"/ \x7f\""},
      {"Caf\u00e9 \U0001F941", "\"Caf\u00e9 \U0001F941\""},
      {"bad \xff\xc3", "\"bad \uFFFD\uFFFD\""},
  };
  for (const Case& c : cases) EXPECT_EQ(json_string(c.text), c.json) << "from " << c.json;
}

TEST(EventLines, WriteKeysInByteOrder) {
  EXPECT_EQ(converting_line(0, "Kit"), "{\"index\":0,\"name\":\"Kit\",\"status\":\"converting\"}\n");
  EXPECT_EQ(failure_line(12, "K\t1", "preset.xml: No such file or directory (os error 2)"),
            "{\"error\":\"preset.xml: No such file or directory (os error 2)\",\"index\":12,\"name\":\"K\\t1\","
            "\"ok\":false}\n");
  EXPECT_EQ(nothing_found_line(),
            "{\"error\":\"No Blackbox preset found (drop a folder that contains preset.xml).\"}\n");
}

TEST(EventLines, ResultLineCarriesTheSummary) {
  ConversionSummary summary;
  summary.set_path = "/out/Kit Project/Kit.als";
  summary.tempo = "120";
  summary.pad_count = 16;
  summary.scenes = 4;
  EXPECT_EQ(
      result_line(0, "Kit", summary),
      R"({"dropped":0,"index":0,"kit":[],"missing":0,"missing_files":[],"name":"Kit","no_sound":[],"notes":[],"ok":true,)"
      R"("out":")" +
          std::string(testing::kWindows ? R"(\\out\\Kit Project\\Kit.als)" : "/out/Kit Project/Kit.als") +
          R"(","pads":16,"scenes":4,"tempo":"120"})"
          "\n");

  summary.set_path = testing::path_with_invalid_unit("/out/", ".als");
  summary.tempo = "120.5";
  summary.missing_samples = {"/A.wav", "b\".wav"};
  summary.silent_tracks = {"A1 A (missing sample)"};
  summary.dropped_notes = 18446744073709551615u;
  summary.pad_count = 0;
  summary.notes = {{std::nullopt, "reverb settings are not carried over"}, {10, "gain \"x\" is odd"}};
  summary.kit = {{.pad = 0, .name = "Kick", .plays = "one-shot", .missing = false},
                 {.pad = 15, .name = "Pad \"A\"", .plays = "audio clips", .missing = true, .in_rack = true}};
  EXPECT_EQ(
      result_line(3, "\u00e9", summary),
      R"({"dropped":18446744073709551615,"index":3,)"
      R"("kit":[{"missing":false,"name":"Kick","pad":"A1","plays":"one-shot","rack":false},)"
      R"({"missing":true,"name":"Pad \"A\"","pad":"D4","plays":"audio clips","rack":true}],"missing":2,"missing_files":["/A.wav","b\".wav"],)"
      "\"name\":\"\u00e9\",\"no_sound\":[\"A1 A (missing sample)\"],"
      R"("notes":[{"text":"reverb settings are not carried over"},{"pad":"C3","text":"gain \"x\" is odd"}],)"
      "\"ok\":true,"
      "\"out\":\"" +
          std::string(testing::kWindows ? R"(\\out\\)" : "/out/") +
          "\uFFFD.als\",\"pads\":0,\"scenes\":4,\"tempo\":\"120.5\"}\n");

  // A set left as it was: the same line, and "unchanged" last.
  const std::string converted = result_line(3, "Kit", summary);
  summary.unchanged = true;
  EXPECT_EQ(result_line(3, "Kit", summary), converted.substr(0, converted.size() - 2) + R"(,"unchanged":true})" + "\n");
}

}  // namespace
}  // namespace tessel
