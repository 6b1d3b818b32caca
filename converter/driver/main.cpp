// tesselconv: converts Blackbox presets into Ableton Live sets.
#include <cstdio>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "driver/cli.h"

namespace {

// Fresh memory is the dearest thing a conversion touches: every page costs a fault. Keeping
// freed memory in the process (instead of handing large blocks back to the system at once) lets
// each preset of an app-mode run reuse the pages of the one before.
void keep_freed_memory() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  keep_freed_memory();
  std::vector<std::string> args(argv + 1, argv + argc);
  return tessel::run_cli(args, stdout, stderr);
}
