// A location given to app mode and the project name that may follow it: "location::name". The
// separator that counts is the last "::", so a location whose own name holds "::" is read whole
// when a name (or an empty one) follows it; the name put after it holds no ":" (project names
// turn it into "-"), so it never holds the separator.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessel {

// The separator between a location and its project name.
inline constexpr std::string_view kProjectNameSeparator = "::";

struct PresetArgument {
  std::string_view location;
  std::optional<std::string_view> project_name;  // as given after the separator, when there is one
};

// Returns `argument` split at its last "::": the location before it and the project name after
// it, or the whole argument as the location when it holds no "::".
PresetArgument split_preset_argument(std::string_view argument);

// Returns the argument naming `location` with the project name `name` (empty for none), which
// split_preset_argument reads back as they are, except that each ":" of the name becomes "-" (as
// the project's name has it anyway). The separator is there whenever a name is given or the
// location holds "::" itself, so a location whose own name holds "::" is never read as a
// location and a name.
std::string preset_argument(std::string_view location, std::string_view name);

}  // namespace tessel
