// Project names: the one folder name a project and its set are named after, made the same way on
// every system so that a name never leaves the output folder nor names a device; the project
// folder that name gives; and the numbered name that keeps a second project beside the first.
#pragma once

#include <concepts>
#include <string>
#include <string_view>

namespace tessel {

// Returns `name` as a name that is one plain folder name on Linux, macOS and Windows alike:
// every separator or character some system forbids in names ("/", "\", ":", "*", "?", "\"", "<",
// ">", "|" and the control characters U+0000 to U+001F and U+007F) becomes "-"; then every dot or
// space that ends the name becomes "-" (so "." and ".." become "-" and "--"); a name whose part
// before its first dot is a Windows device name (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9,
// in any case, trailing spaces ignored) gets "-" after that part ("nul.x" gives "nul-.x"); and
// the empty name becomes "-".
std::string safe_project_name(std::string_view name);

// Returns the name of the folder the project `project_name` is saved in: "<project_name> Project".
std::string project_folder_name(std::string_view project_name);

// More projects of one name than anyone keeps side by side; bounds the search for a free name.
inline constexpr int kMaxNumberedNames = 10'000;

// Returns "<base> <number>", the name of the number-th project of the name `base`.
std::string numbered_name(std::string_view base, int number);

// Returns the first numbered_name of `base`, numbers from 2, that `is_free` accepts; or the one
// numbered kMaxNumberedNames when none below it is.
template <std::predicate<const std::string&> IsFree>
std::string first_free_name(std::string_view base, IsFree is_free) {
  for (int number = 2; number < kMaxNumberedNames; ++number)
    if (std::string candidate = numbered_name(base, number); is_free(candidate)) return candidate;
  return numbered_name(base, kMaxNumberedNames);
}

}  // namespace tessel
