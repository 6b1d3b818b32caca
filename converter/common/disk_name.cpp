// The one comparison of names on a case-blind disk: case folded and canonically composed by
// utf8proc, which follows the Unicode Character Database.
#include "common/disk_name.h"

#include <utf8proc.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "common/utf8.h"

namespace tessel {
namespace {

constexpr auto kFoldAndCompose = static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD);

// Returns the code points of the valid UTF-8 `text`, each case folded and decomposed; nothing is
// left out, so every code point of `text` gives at least one.
std::vector<utf8proc_int32_t> folded_code_points(std::string_view text) {
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  const auto size = static_cast<utf8proc_ssize_t>(text.size());
  std::vector<utf8proc_int32_t> points(text.size());
  for (;;) {
    const utf8proc_ssize_t needed =
        utf8proc_decompose(bytes, size, points.data(), static_cast<utf8proc_ssize_t>(points.size()), kFoldAndCompose);
    if (needed < 0) return {};  // only for invalid UTF-8, which lossy_utf8 has replaced
    const bool fitted = static_cast<std::size_t>(needed) <= points.size();
    points.resize(static_cast<std::size_t>(needed));
    if (fitted) return points;
  }
}

}  // namespace

std::string disk_name_key(std::string_view name) {
  const std::string text = is_valid_utf8(name) ? std::string(name) : lossy_utf8(name);
  std::vector<utf8proc_int32_t> points = folded_code_points(text);
  const auto count = static_cast<utf8proc_ssize_t>(points.size());
  // Composed, then written as UTF-8 over the code points it came from, with room for its last NUL.
  points.push_back(0);
  const utf8proc_ssize_t length = utf8proc_reencode(points.data(), count, kFoldAndCompose);
  if (length < 0) return text;
  std::string key(static_cast<std::size_t>(length), '\0');
  std::memcpy(key.data(), points.data(), key.size());
  return key;
}

bool same_disk_name(std::string_view a, std::string_view b) { return a == b || disk_name_key(a) == disk_name_key(b); }

}  // namespace tessel
