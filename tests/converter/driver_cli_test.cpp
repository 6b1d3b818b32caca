// The single-mode summary: its fixed lines, the optional ones in order, and the notes after them.
#include "driver/cli.h"

#include <gtest/gtest.h>

#include "support/platform.h"

namespace tessel {
namespace {

TEST(SummaryText, AddsOptionalLinesInFixedOrderOnlyWhenNonEmpty) {
  ConversionSummary base;
  base.set_path = "/card/Presets/Kit Project/Kit.als";
  base.pad_count = 16;
  base.scenes = 3;
  base.tempo = "120.5";
  const std::string head =
      testing::shown("/card/Presets/Kit Project/Kit.als") + "\n  pads: 16  scenes: 3  tempo: 120.5\n";

  struct Case {
    std::uint64_t dropped;
    std::vector<std::string> missing;
    std::vector<std::string> silent;
    ConversionNotes notes;
    std::string tail;
  };
  const Case cases[] = {
      {0, {}, {}, {}, ""},
      {2, {}, {}, {}, "  2 notes target an empty pad (ignored)\n"},
      {0, {"/A.wav", "b.wav"}, {}, {}, "  missing samples: /A.wav, b.wav\n"},
      {0, {}, {"A1 A (missing sample)"}, {}, "  silent tracks: A1 A (missing sample)\n"},
      {0, {}, {}, {{std::nullopt, "reverb settings are not carried over"}}, "  reverb settings are not carried over\n"},
      {1,
       {"/A.wav"},
       {"B2 x (missing sample)", "C1 y"},
       {{std::nullopt, "1 cell skipped"}, {14, "pan 2000"}},
       "  1 notes target an empty pad (ignored)\n  missing samples: /A.wav\n"
       "  silent tracks: B2 x (missing sample), C1 y\n  1 cell skipped\n  D3: pan 2000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    ConversionSummary summary = base;
    summary.dropped_notes = c.dropped;
    summary.missing_samples = c.missing;
    summary.silent_tracks = c.silent;
    summary.notes = c.notes;
    EXPECT_EQ(summary_text(summary), head + c.tail);
  }
}

TEST(SummaryText, ShowsAnAbsentTempoAsNothing) {
  ConversionSummary summary;
  summary.set_path = testing::path_with_invalid_unit("/x/", ".als");
  EXPECT_EQ(summary_text(summary), testing::shown("/x/") + "\uFFFD.als\n  pads: 0  scenes: 0  tempo: \n");
}

}  // namespace
}  // namespace tessel
