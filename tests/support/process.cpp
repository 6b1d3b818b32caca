// What both systems share of running tesselconv as a child: clean-up and what it wrote.
#include "support/process.h"

#include "support/files.h"

namespace tessel::testing {

namespace fs = std::filesystem;

Process::~Process() {
  if (pid_ > 0) wait();
  std::error_code ec;
  fs::remove_all(capture_, ec);
}

void Process::collect_captures(ProcessRun& run) const {
  if (captures_out_) run.out = read_file(capture_ / "out");
  run.err = read_file(capture_ / "err");
}

ProcessRun run_tesselconv(const fs::path& cwd, const std::vector<std::string>& args) {
  return Process(args, ProcessOptions{.cwd = cwd}).wait();
}

}  // namespace tessel::testing
