// The progress line: its text at any width, the time left it estimates, and how it is drawn and
// cleared on the terminal, at most ten times a second.
#include "driver/progress_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace tessel {
namespace {

using namespace std::chrono_literals;
using std::chrono::seconds;

TEST(ByteCountText, ShowsOneDecimalBelowTenAndNeverAThousandOfAUnit) {
  const std::pair<std::uint64_t, std::string_view> cases[] = {
      {0, "0 B"},
      {999, "999 B"},
      {1000, "1.0 KB"},
      {1234, "1.2 KB"},
      {9'949, "9.9 KB"},
      {9'950, "10 KB"},
      {999'499, "999 KB"},
      {999'500, "1.0 MB"},
      {123'456'789, "123 MB"},
      {2'000'000'000, "2.0 GB"},
      {5'000'000'000'000, "5.0 TB"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(byte_count_text(bytes), text) << bytes;
}

TEST(ProgressText, SaysWhatIsKnownAndNeverWraps) {
  struct Case {
    ProgressView view;
    std::size_t columns;
    std::string_view text;
  };
  const Case cases[] = {
      {{1, 1, "Kit", 0, 0, std::nullopt}, 80, "Converting 1 of 1: Kit"},
      {{3, 20, "Kit", 12'000'000, 480'000'000, std::nullopt}, 80, "Converting 3 of 20: Kit  12 MB of 480 MB"},
      {{3, 20, "Kit", 12'000'000, 480'000'000, seconds(40)},
       80,
       "Converting 3 of 20: Kit  12 MB of 480 MB  about 40 s left"},
      {{3, 20, "Kit", 12'000'000, 480'000'000, seconds(0)},
       80,
       "Converting 3 of 20: Kit  12 MB of 480 MB  about 1 s left"},
      {{3, 20, "Kit", 1, 2, seconds(150)}, 80, "Converting 3 of 20: Kit  1 B of 2 B  about 3 min left"},
      {{3, 20, "Kit", 1, 2, seconds(3700)}, 80, "Converting 3 of 20: Kit  1 B of 2 B  about 1 h 2 min left"},
      // Nothing to copy (all in place): no byte counts, whatever the estimate.
      {{2, 2, "Kit", 0, 0, seconds(5)}, 80, "Converting 2 of 2: Kit"},
      // A long name gives way to the counts; the line stays one column short of the edge.
      {{3, 20, "A very long preset name", 12'000'000, 480'000'000, std::nullopt},
       50,
       "Converting 3 of 20: A very long\u2026  12 MB of 480 MB"},
      {{3, 20, "\u00dcber K\u00fcche Kit", 12'000'000, 480'000'000, std::nullopt},
       45,
       "Converting 3 of 20: \u00dcber K\u2026  12 MB of 480 MB"},
      // Too narrow for the counts: the line is cut.
      {{3, 20, "Kit", 12'000'000, 480'000'000, std::nullopt}, 10, "Convertin"},
      {{1, 1, "Kit", 0, 0, std::nullopt}, 0, ""},
      // A name from a card cannot steer the terminal: control characters show as "?".
      {{1, 1, "New\nLine\x1b]0;title\x07\x1b[2J", 0, 0, std::nullopt}, 80, "Converting 1 of 1: New?Line?]0;title??[2J"},
      {{1, 1, "C1\u009b31m", 0, 0, std::nullopt}, 80, "Converting 1 of 1: C1?31m"},
      // Wide characters take two columns each, combining marks none.
      {{1, 1, "\u30c9\u30e9\u30e0\u30ad\u30c3\u30c8", 0, 0, std::nullopt},
       28,
       "Converting 1 of 1: \u30c9\u30e9\u30e0\u2026"},
      {{1, 1, "\u30c9\u30e9\u30e0", 0, 0, std::nullopt}, 24, "Converting 1 of 1: \u30c9\u2026"},
      {{1, 1, "Cafe\u0301 Kit", 0, 0, std::nullopt}, 28, "Converting 1 of 1: Cafe\u0301 Kit"},
  };
  for (const Case& c : cases) EXPECT_EQ(progress_text(c.view, c.columns), c.text) << c.text;
}

// A terminal standing in for standard error: what was written to it, taken out bit by bit.
class Screen {
 public:
  Screen() : file_(std::tmpfile(), &std::fclose) {}
  std::FILE* stream() const { return file_.get(); }
  // Returns what was written since the last call.
  std::string written() {
    std::fflush(file_.get());
    const long end = std::ftell(file_.get());
    std::string text(static_cast<std::size_t>(end - read_), '\0');
    std::fseek(file_.get(), read_, SEEK_SET);
    text.resize(std::fread(text.data(), 1, text.size(), file_.get()));
    // A stream read from must be positioned again before it is written to (Windows' C library
    // writes nothing otherwise).
    std::fseek(file_.get(), end, SEEK_SET);
    read_ = end;
    return text;
  }

 private:
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
  long read_ = 0;
};

TEST(ProgressLine, RedrawsInPlaceAtMostTenTimesASecondAndClearsForTheSummary) {
  enum class Step { start, copied, clear };
  struct Event {
    std::chrono::milliseconds at;
    Step step;
    std::uint64_t copied, total;  // of copied
    std::string written;
  };
  const Event events[] = {
      {0ms, Step::start, 0, 0, "\rConverting 1 of 2: Kit"},
      {0ms, Step::copied, 0, 4'000'000, ""},  // too soon after the first draw
      {50ms, Step::copied, 1'000'000, 4'000'000, ""},
      {100ms, Step::copied, 1'000'000, 4'000'000, "\rConverting 1 of 2: Kit  1.0 MB of 4.0 MB"},
      {150ms, Step::copied, 2'000'000, 4'000'000, ""},
      // A second after the copying began, 2 MB of 4 MB took 2 s: 2 s left.
      {2000ms, Step::copied, 2'000'000, 4'000'000, "\rConverting 1 of 2: Kit  2.0 MB of 4.0 MB  about 2 s left"},
      {2050ms, Step::clear, 0, 0, "\r" + std::string(56, ' ') + "\r"},
      {2060ms, Step::clear, 0, 0, ""},  // nothing left to clear
      {2070ms, Step::start, 0, 0, ""},
      // The new preset's shorter line covers what was there.
      {2200ms, Step::copied, 0, 0, "\rConverting 2 of 2: Snare"},
      {2300ms, Step::start, 0, 0, "\rConverting 2 of 2: Snare"},
  };
  Screen screen;
  std::chrono::steady_clock::time_point now;
  ProgressLine line(
      screen.stream(), [] { return std::size_t{80}; }, [&] { return now; });
  for (const Event& event : events) {
    now = std::chrono::steady_clock::time_point(event.at);
    SCOPED_TRACE(event.at.count());
    switch (event.step) {
      case Step::start:
        line.start(event.at < 2000ms ? 1 : 2, 2, event.at < 2000ms ? "Kit" : "Snare");
        break;
      case Step::copied:
        line.copied(event.copied, event.total);
        break;
      case Step::clear:
        line.clear();
        break;
    }
    EXPECT_EQ(screen.written(), event.written);
  }
}

TEST(ProgressLine, AShorterLineIsPaddedOverTheLongerOne) {
  Screen screen;
  std::chrono::steady_clock::time_point now;
  ProgressLine line(
      screen.stream(), [] { return std::size_t{80}; }, [&] { return now; });
  line.start(1, 1, "A long name for a kit");
  screen.written();
  now += 1s;
  line.start(1, 1, "Kit");
  EXPECT_EQ(screen.written(), "\rConverting 1 of 1: Kit" + std::string(18, ' '));
}

TEST(ProgressLine, FollowsTheTerminalWhenItIsMadeNarrower) {
  Screen screen;
  std::chrono::steady_clock::time_point now;
  std::size_t columns = 80;
  ProgressLine line(
      screen.stream(), [&] { return columns; }, [&] { return now; });
  line.start(1, 1, "A long name for a kit");
  screen.written();
  columns = 20;
  now += 1s;
  line.copied(1'000, 2'000);
  // Never wider than the terminal now is: neither the line nor the blanks over the old one.
  EXPECT_EQ(screen.written(), "\rConverting 1 of 1: ");
  line.clear();
  EXPECT_EQ(screen.written(), "\r" + std::string(19, ' ') + "\r");
}

}  // namespace
}  // namespace tessel
