// Running a program from a test: its exit status and what it wrote to standard output and error.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tessel::testing {

struct ProgramRun {
  int status = -1;  // the exit status, -1 when the program could not run or did not exit
  std::string out;
  std::string err;
};

// Returns how `program` ran with `args` (UTF-8) in the folder `cwd`, its streams captured.
ProgramRun run_program(const std::filesystem::path& program, const std::vector<std::string>& args,
                       const std::filesystem::path& cwd);

}  // namespace tessel::testing
