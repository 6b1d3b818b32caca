// The progress line: one line on a terminal, redrawn in place while presets convert, saying which
// preset of how many is converting, how many bytes of its samples are copied of their total, and
// the time left once it can be estimated. At most ten redraws a second.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

namespace tessel {

// What the line shows.
struct ProgressView {
  std::size_t position = 0;                  // of the preset converting, from 1
  std::size_t count = 0;                     // presets in the run
  std::string name;                          // the preset's folder name
  std::uint64_t copied = 0;                  // bytes of the preset's samples copied so far
  std::uint64_t total = 0;                   // bytes of the samples to copy; 0 while unknown or nothing to copy
  std::optional<std::chrono::seconds> left;  // the time the copying still takes, once estimable
};

// Returns the line for `view`, at most `columns` - 1 terminal columns wide, so that it never wraps;
// control characters in the name are shown as "?".
std::string progress_text(const ProgressView& view, std::size_t columns);

// Returns `bytes` as people read it: "512 B", "3.4 KB", "12 MB", "1.2 GB" (powers of 1000, one
// decimal below ten).
std::string byte_count_text(std::uint64_t bytes);

// The line itself, drawn on `stream` with "\r" and blanks, which every terminal and console
// understands, as wide as the terminal is at each draw (it may be resized during a run).
class ProgressLine {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  using Columns = std::function<std::size_t()>;

  ProgressLine(std::FILE* stream, Columns columns, Clock now = std::chrono::steady_clock::now);

  // The preset at `position` (from 1) of `count`, named `name`, begins.
  void start(std::size_t position, std::size_t count, std::string name);
  // `copied` of the `total` bytes of the current preset's samples are copied.
  void copied(std::uint64_t copied, std::uint64_t total);
  // Removes the line, leaving the cursor at its start for what takes its place.
  void clear();

 private:
  // Draws the view unless the last draw was less than a tenth of a second ago.
  void draw();

  std::FILE* stream_;
  Columns columns_;
  Clock now_;
  ProgressView view_;
  std::optional<std::chrono::steady_clock::time_point> copy_started_;  // of the current preset
  std::optional<std::chrono::steady_clock::time_point> last_draw_;
  std::size_t shown_ = 0;  // columns of the line now
};

}  // namespace tessel
