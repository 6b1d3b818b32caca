// tesselconv: converts Blackbox presets into Ableton Live sets.
#include <cstdio>
#include <string>
#include <vector>

#include "driver/cli.h"
#include "files/process_memory.h"
#include "files/standard_streams.h"
#include "files/temporary.h"

#ifdef _WIN32
#include "common/utf8.h"

// Windows hands a program its arguments in UTF-16; the converter works in UTF-8.
int wmain(int argc, wchar_t** argv) {
  tessel::tune_process_memory();
  tessel::remove_temporary_on_interrupt();
  tessel::prepare_standard_streams();
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::wstring_view arg(argv[i]);
    // A wchar_t is one UTF-16 unit on Windows, so copying unit by unit keeps surrogate pairs
    // together for the conversion to UTF-8.
    args.push_back(tessel::lossy_utf8(std::u16string(arg.begin(), arg.end())));
  }
  const int status = tessel::run_cli(args, stdout, stderr);
  // The stop request is looked at only after run_cli has come back, and is acted on before its
  // status is returned.
  if (tessel::stop_requested() != 0) tessel::end_as_stopped();
  return status;
}
#else
int main(int argc, char** argv) {
  tessel::tune_process_memory();
  tessel::remove_temporary_on_interrupt();
  tessel::prepare_standard_streams();
  // Starts at argv + 1 because the first entry is the program's name, which run_cli does not get
  // on Windows either.
  std::vector<std::string> args(argv + 1, argv + argc);
  const int status = tessel::run_cli(args, stdout, stderr);
  if (tessel::stop_requested() != 0) tessel::end_as_stopped();
  return status;
}
#endif
