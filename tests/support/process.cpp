#include "support/process.h"

namespace tessel::testing {

namespace fs = std::filesystem;

ProcessRun run_tesselconv(const fs::path& cwd, const std::vector<std::string>& args) {
  return Process(args, ProcessOptions{.cwd = cwd}).wait();
}

}  // namespace tessel::testing
