// The command line of tesselconv: usage, single mode and app mode.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace tessel {

// Runs tesselconv with `args` (without the program name), writing to `out` and `err`;
// returns the exit status.
int run_cli(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

}  // namespace tessel
