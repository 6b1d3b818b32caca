// The progress line: its text, the estimate of the time left, and drawing it in place.
#include "driver/progress_line.h"

#include <algorithm>
#include <cmath>

namespace tessel {

namespace {

using namespace std::chrono_literals;

// The shortest time between two draws: ten a second at most.
constexpr auto kRedrawInterval = 100ms;
// Copying must have run this long before its speed says anything of the time left.
constexpr auto kEstimateAfter = 1s;

// Returns the number of characters (code points) of the UTF-8 text `text`.
std::size_t width_of(std::string_view text) {
  return static_cast<std::size_t>(std::ranges::count_if(text, [](char c) { return (c & 0xC0) != 0x80; }));
}

// Returns `text` cut to its first `width` characters, never inside one.
std::string cut_to_width(std::string_view text, std::size_t width) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if ((text[i] & 0xC0) != 0x80 && characters++ == width) return std::string(text.substr(0, i));
  return std::string(text);
}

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
  const std::size_t room = columns == 0 ? 0 : columns - 1;
  const std::size_t fixed = width_of(head) + width_of(tail);
  std::string name = view.name;
  if (fixed + width_of(name) > room && fixed + 1 < room) name = cut_to_width(name, room - fixed - 1) + "\u2026";
  return cut_to_width(head + name + tail, room);
}

ProgressLine::ProgressLine(std::FILE* stream, std::size_t columns, Clock now)
    : stream_(stream), columns_(columns), now_(std::move(now)) {}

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
  const std::string blank = "\r" + std::string(shown_, ' ') + "\r";
  std::fwrite(blank.data(), 1, blank.size(), stream_);
  std::fflush(stream_);
  shown_ = 0;
}

void ProgressLine::draw() {
  const auto now = now_();
  if (last_draw_ && now - *last_draw_ < kRedrawInterval) return;
  last_draw_ = now;
  std::string line = "\r" + progress_text(view_, columns_);
  const std::size_t width = width_of(line) - 1;
  if (width < shown_) line += std::string(shown_ - width, ' ');
  std::fwrite(line.data(), 1, line.size(), stream_);
  std::fflush(stream_);
  shown_ = width;
}

}  // namespace tessel
