// The progress line: its text, the estimate of the time left, and drawing it in place.
#include "driver/progress_line.h"

#include <algorithm>
#include <cmath>

#include "common/terminal_text.h"

namespace tessel {

namespace {

using namespace std::chrono_literals;

// The shortest time between two draws: ten a second at most.
constexpr auto kRedrawInterval = 100ms;
// Copying must have run this long before its speed says anything of the time left.
constexpr auto kEstimateAfter = 1s;

// Returns the columns a line may take on a terminal `columns` wide: one fewer, so that it never
// wraps.
std::size_t room_on(std::size_t columns) { return columns == 0 ? 0 : columns - 1; }

std::string time_left_text(std::chrono::seconds left) {
  const auto seconds = left.count();
  if (seconds < 60) return "about " + std::to_string(std::max<long long>(seconds, 1)) + " s left";
  const auto minutes = (seconds + 59) / 60;
  if (minutes < 60) return "about " + std::to_string(minutes) + " min left";
  return "about " + std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) + " min left";
}

}  // namespace

std::string byte_count_text(std::uint64_t bytes) {
  constexpr const char* kUnits[] = {"B", "KB", "MB", "GB", "TB"};
  double value = static_cast<double>(bytes);
  std::size_t unit = 0;
  while (value >= 999.5 && unit + 1 < std::size(kUnits)) {
    value /= 1000;
    ++unit;
  }
  if (unit == 0) return std::to_string(bytes) + " B";
  char text[32];
  std::snprintf(text, sizeof text, value < 9.95 ? "%.1f %s" : "%.0f %s", value, kUnits[unit]);
  return text;
}

std::string progress_text(const ProgressView& view, std::size_t columns) {
  const std::string head = "Converting " + std::to_string(view.position) + " of " + std::to_string(view.count) + ": ";
  std::string tail;
  if (view.total != 0) tail = "  " + byte_count_text(view.copied) + " of " + byte_count_text(view.total);
  if (view.total != 0 && view.left) tail += "  " + time_left_text(*view.left);
  const std::size_t room = room_on(columns);
  const std::size_t fixed = columns_of(head) + columns_of(tail);
  std::string name = visible_line(view.name);
  if (fixed + columns_of(name) > room && fixed + 1 < room) name = cut_to_columns(name, room - fixed - 1) + "\u2026";
  return cut_to_columns(head + name + tail, room);
}

ProgressLine::ProgressLine(std::FILE* stream, Columns columns, Clock now)
    : stream_(stream), columns_(std::move(columns)), now_(std::move(now)) {}

void ProgressLine::start(std::size_t position, std::size_t count, std::string name) {
  view_ = {position, count, std::move(name), 0, 0, std::nullopt};
  copy_started_.reset();
  draw();
}

void ProgressLine::copied(std::uint64_t copied, std::uint64_t total) {
  const auto now = now_();
  if (!copy_started_) copy_started_ = now;
  view_.copied = copied;
  view_.total = total;
  const auto elapsed = std::chrono::duration<double>(now - *copy_started_);
  view_.left.reset();
  if (elapsed >= kEstimateAfter && copied != 0 && copied < total) {
    const double bytes_per_second = static_cast<double>(copied) / elapsed.count();
    view_.left = std::chrono::seconds(
        static_cast<std::int64_t>(std::ceil(static_cast<double>(total - copied) / bytes_per_second)));
  }
  draw();
}

void ProgressLine::clear() {
  if (shown_ == 0) return;
  // Blanks beyond the terminal's width would wrap onto a new line, when it was made narrower.
  const std::string blank = "\r" + std::string(std::min(shown_, room_on(columns_())), ' ') + "\r";
  std::fwrite(blank.data(), 1, blank.size(), stream_);
  std::fflush(stream_);
  shown_ = 0;
}

void ProgressLine::draw() {
  const auto now = now_();
  if (last_draw_ && now - *last_draw_ < kRedrawInterval) return;
  last_draw_ = now;
  const std::size_t columns = columns_();
  std::string line = "\r" + progress_text(view_, columns);
  const std::size_t width = columns_of(line);
  if (const std::size_t blanks = std::min(shown_, room_on(columns)); width < blanks)
    line += std::string(blanks - width, ' ');
  std::fwrite(line.data(), 1, line.size(), stream_);
  std::fflush(stream_);
  shown_ = width;
}

}  // namespace tessel
