// tesselconv: converts Blackbox presets into Ableton Live sets.
#include <cstdio>
#include <string>
#include <vector>

#include "common/memory.h"
#include "driver/cli.h"
#include "files/temporary.h"

int main(int argc, char** argv) {
  tessel::keep_freed_memory();
  tessel::remove_temporary_on_interrupt();
  std::vector<std::string> args(argv + 1, argv + argc);
  return tessel::run_cli(args, stdout, stderr);
}
