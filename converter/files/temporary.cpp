// Temporary file names: making them, and telling this converter's apart from other files.
#include <charconv>
#include <climits>

#include "common/ascii.h"
#include "files/temporary.h"

namespace tessel {
namespace {

constexpr std::string_view kPrefix = ".tessel-copy-";

// Returns the process id in a temporary file name, or 0 when `name` is not one.
std::uint64_t owner_of(std::string_view name) {
  if (!name.starts_with(kPrefix)) return 0;
  name.remove_prefix(kPrefix.size());
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == name.size()) return 0;
  const std::string_view number = name.substr(dash + 1);
  if (number.find_first_not_of("0123456789") != std::string_view::npos) return 0;
  std::uint64_t pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + dash, pid);
  if (error != std::errc() || end != name.data() + dash || pid > INT_MAX) return 0;
  return pid;
}

}  // namespace

bool is_temporary_name(std::string_view name) { return starts_with_ignoring_ascii_case(name, kPrefix); }

std::string temporary_name(unsigned attempt) {
  return std::string(kPrefix) + std::to_string(current_process_id()) + "-" + std::to_string(attempt);
}

bool is_own_temporary(std::string_view name) { return owner_of(name) != 0; }

}  // namespace tessel
