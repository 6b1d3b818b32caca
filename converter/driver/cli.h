// The command line of tesselconv: usage, --help and --version, single mode and app mode.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "driver/convert.h"

namespace tessel {

// The line under the set's path in the summary of a preset whose set was left as it was.
inline constexpr std::string_view kUnchangedLine = "  unchanged since it was converted: nothing written";

// Returns the single-mode summary: the set path, the unchanged line when it was left as it was,
// the counts and tempo, then the dropped-notes, missing-samples and silent-tracks lines when they
// have something to say.
std::string summary_text(const ConversionSummary& summary);

// Runs tesselconv with `args` (without the program name), writing to `out` and `err`;
// returns the exit status.
int run_cli(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

}  // namespace tessel
