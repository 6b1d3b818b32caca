// The app-mode protocol: JSON strings, key order, the lines the converter writes, and every event
// written by the converter's writer and read back by the app's reader.
#include "driver/app_protocol.h"

#include <gtest/gtest.h>

#include "driver/json_text.h"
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
  EXPECT_EQ(event_line(ConvertingEvent{0, "Kit"}), "{\"index\":0,\"name\":\"Kit\",\"status\":\"converting\"}\n");
  const Error missing(ErrorKind::missing, "preset.xml: No such file or directory (os error 2)");
  EXPECT_EQ(event_line(failure_event(12, "K\t1", missing)),
            "{\"error\":\"preset.xml: No such file or directory (os error 2)\",\"index\":12,\"kind\":\"missing\","
            "\"name\":\"K\\t1\",\"ok\":false}\n");
  const Error damaged(ErrorKind::unreadable_preset, "unreadable preset.xml: Start-end tags mismatch at byte 17", 17);
  EXPECT_EQ(event_line(failure_event(0, "Kit", damaged)),
            "{\"error\":\"unreadable preset.xml: Start-end tags mismatch at byte 17\",\"index\":0,"
            "\"kind\":\"unreadable_preset\",\"name\":\"Kit\",\"offset\":17,\"ok\":false}\n");
  EXPECT_EQ(event_line(failure_event(1, "Kit", "no pads")),
            "{\"error\":\"no pads\",\"index\":1,\"kind\":\"other\",\"name\":\"Kit\",\"ok\":false}\n");
  EXPECT_EQ(event_line(RunNoticeEvent{std::string(kNothingFound)}),
            "{\"error\":\"No Blackbox preset found (drop a folder that contains preset.xml).\"}\n");
}

TEST(EventLines, ResultLineCarriesTheSummary) {
  ConversionSummary summary;
  summary.set_path = "/out/Kit Project/Kit.als";
  summary.tempo = "120";
  summary.pad_count = 16;
  summary.scenes = 4;
  EXPECT_EQ(
      event_line(result_event(0, "Kit", summary)),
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
      event_line(result_event(3, "\u00e9", summary)),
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
  const std::string converted = event_line(result_event(3, "Kit", summary));
  summary.unchanged = true;
  EXPECT_EQ(event_line(result_event(3, "Kit", summary)),
            converted.substr(0, converted.size() - 2) + R"(,"unchanged":true})" + "\n");
}

// Texts a line must carry through unchanged: JSON's escapes, control characters, non-ASCII, the
// argument separator.
const std::string kOddTexts[] = {
    "Kit",
    "say \"hi\" \\ back\\slash",
    "line\nbreak\r\ttab\b\f",
    std::string("nul\0and\x01\x1f", 9),
    "Caf\u00e9 \u00fc\u00df \u65e5\u672c \U0001F941",
    "Live::Set::",
    "/ slash \x7f del",
    "",
};

TEST(AppProtocol, EveryEventReadsBackAsWritten) {
  std::vector<RunEvent> events;
  for (const std::string& text : kOddTexts) {
    events.push_back(ConvertingEvent{7, text});
    for (const ErrorKind kind : {ErrorKind::other, ErrorKind::empty_preset, ErrorKind::no_session, ErrorKind::missing,
                                 ErrorKind::permission, ErrorKind::disk_full, ErrorKind::card_removed})
      events.push_back(FailureEvent{0, text, text + ": failed", kind, std::nullopt});
    events.push_back(FailureEvent{2, text, "unreadable " + text, ErrorKind::unreadable_preset, 18446744073709551615u});
    events.push_back(FailureEvent{std::nullopt, text, text, ErrorKind::unreadable_preset, std::nullopt});
    events.push_back(RunNoticeEvent{text});
    ResultEvent result;
    result.index = 1;
    result.name = text;
    result.dropped = 18446744073709551615u;
    result.missing = 2;
    result.missing_files = {text, "/" + text + ".wav"};
    result.no_sound = {"A1 " + text};
    result.notes = {{"", text}, {"C3", text + " is odd"}};
    result.kit = {{"A1", text, "one-shot", true, false}, {"D4", "", "audio clips", false, true}};
    result.out = "/out/" + text + " Project/" + text + ".als";
    result.pads = 16;
    result.scenes = 4;
    result.tempo = text;
    events.push_back(result);
    result.unchanged = true;
    result.index.reset();
    events.push_back(result);
  }
  events.push_back(RunNoticeEvent{std::string(kNothingFound)});
  events.push_back(RunNoticeEvent{std::nullopt});
  events.push_back(ConvertingEvent{std::nullopt, "Kit"});
  events.push_back(ConvertingEvent{3, std::nullopt});
  events.push_back(FailureEvent{3, std::nullopt, std::nullopt, ErrorKind::other, std::nullopt});
  for (const RunEvent& event : events) {
    const std::string line = event_line(event);
    SCOPED_TRACE(line);
    ASSERT_TRUE(line.ends_with('\n'));
    ASSERT_EQ(line.find('\n'), line.size() - 1) << "one line";
    const std::optional<RunEvent> read = read_run_event(std::string_view(line).substr(0, line.size() - 1));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->index(), event.index());
    EXPECT_TRUE(*read == event);
  }
}

TEST(AppProtocol, ExistingEventsReadBackAsWritten) {
  for (const std::string& text : kOddTexts) {
    const ExistingEvent events[] = {
        {0, text, "/out/" + text + " Project", text + " 2", std::nullopt, std::nullopt, std::nullopt},
        {5, text, "out/" + text, text, "/Volumes/" + text + "/Presets/" + text, text, 1'700'000'000},
        {1, "", "p", "f", "", std::nullopt, -5},
    };
    for (const ExistingEvent& event : events) {
      const std::string line = event_line(event);
      SCOPED_TRACE(line);
      const std::optional<ExistingEvent> read = read_existing_event(line);
      ASSERT_TRUE(read.has_value());
      EXPECT_EQ(*read, event);
    }
  }
}

// The converter's own values become an event once: a project from elsewhere with and without a record.
TEST(AppProtocol, ExistingEventTakesTheRecordAsItIs) {
  ProjectFromElsewhere existing{
      .index = 2, .name = "Kit", .project = "out", .origin = std::nullopt, .free_name = "Kit 2"};
  EXPECT_EQ(event_line(existing_event(existing)), R"({"free":"Kit 2","index":2,"name":"Kit","project":"out"})"
                                                  "\n");
  existing.origin = SetOrigin{.preset_folder = "/c/Kit", .volume = "", .converted_nanoseconds = 1'500'000'000};
  EXPECT_EQ(event_line(existing_event(existing)),
            R"({"converted":1,"free":"Kit 2","from":"/c/Kit","index":2,"name":"Kit","project":"out"})"
            "\n");
}

// Lines from another writer: JSON as anyone may write it, and values of other types read as absent.
TEST(AppProtocol, ReadsLinesAsJsonAllowsThem) {
  struct Case {
    std::string line;
    std::optional<RunEvent> event;
  };
  const Case cases[] = {
      {R"( { "status" : "converting", "name" : "K\u00e9\ud83e\udd41\/" } )"
       "\r",
       ConvertingEvent{std::nullopt, "K\u00e9\U0001F941/"}},
      {R"({"name":"\ud800 lone"})", FailureEvent{std::nullopt, "\uFFFD lone", std::nullopt, ErrorKind::other}},
      {R"({"index":-1,"name":"Kit","status":"converting"})", ConvertingEvent{std::nullopt, "Kit"}},
      {R"({"index":1.0,"status":"converting"})", RunNoticeEvent{}},
      {R"({"index":"1","name":"Kit","ok":true,"pads":2.5,"tempo":120,"no_sound":["A1",4],"out":1})",
       ResultEvent{.name = "Kit"}},
      {R"({"name":"Kit","ok":"true","kind":"no such kind","offset":-3,"error":null})",
       FailureEvent{std::nullopt, "Kit", std::nullopt, ErrorKind::other, std::nullopt}},
      {R"({"name":"A","name":"B","status":"converting"})", ConvertingEvent{std::nullopt, "B"}},
      {R"({"error":"x","future":{"a":[1,-2.5e-3,true,false,null]}})", RunNoticeEvent{"x"}},
      {"", std::nullopt},
      {"[1,2]", std::nullopt},
      {"42", std::nullopt},
      {"\"Kit\"", std::nullopt},
      {"Segmentation fault", std::nullopt},
      {R"({"name":"Kit","status":"conv)", std::nullopt},
      {R"({"name":"Kit"} {})", std::nullopt},
      {R"({"name":"Kit",})", std::nullopt},
      {R"({"name":"K)"
       "\t"
       R"("})",
       std::nullopt},
      {R"({"name":"\x41"})", std::nullopt},
      {R"({"n":01})", std::nullopt},
      {std::string(100, '[') + std::string(100, ']'), std::nullopt},
      {R"({"a":)" + std::string(100'000, '[') + std::string(100'000, ']') + "}", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 80));
    const std::optional<RunEvent> read = read_run_event(c.line);
    ASSERT_EQ(read.has_value(), c.event.has_value());
    if (read) {
      EXPECT_TRUE(*read == *c.event);
    }
  }
}

TEST(AppProtocol, ErrorKindsHaveOneNameEach) {
  for (const ErrorKind kind :
       {ErrorKind::other, ErrorKind::unreadable_preset, ErrorKind::empty_preset, ErrorKind::no_session,
        ErrorKind::missing, ErrorKind::permission, ErrorKind::disk_full, ErrorKind::card_removed})
    EXPECT_EQ(error_kind_named(error_kind_name(kind)), kind) << error_kind_name(kind);
  EXPECT_EQ(error_kind_named("Missing"), ErrorKind::other);
}

// Context put before an error's text keeps its kind, so a failure deep in copying reaches the
// line as what it is.
TEST(ErrorValue, ContextKeepsTheKindAndTextAloneIsOther) {
  const Error full(ErrorKind::disk_full, "Kit.als: No space left on device (os error 28)");
  const Error copying = with_context("copying A.wav: ", full);
  EXPECT_EQ(copying, "copying A.wav: Kit.als: No space left on device (os error 28)");
  EXPECT_EQ(copying.kind(), ErrorKind::disk_full);
  const Result<int> failed = fail("plain text");
  EXPECT_EQ(failed.error().kind(), ErrorKind::other);
  EXPECT_EQ(failed.error(), "plain text");
  Error added = full;
  added += "; and more";
  EXPECT_EQ(added.kind(), ErrorKind::disk_full);
}

}  // namespace
}  // namespace tessel
