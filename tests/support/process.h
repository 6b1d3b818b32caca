// tesselconv run as a child process: its exit, its two streams, and what it wrote to disk.
// process_posix.cpp and process_windows.cpp start it; the resource limits are POSIX only.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tessel::testing {

struct ProcessOptions {
  std::filesystem::path cwd = ".";
  // The program started, tesselconv when unset (for example its test build with fault injection).
  std::optional<std::filesystem::path> program;
  // Where standard output goes (for example /dev/full); a capture file when unset.
  std::optional<std::filesystem::path> stdout_path;
  // Standard output a pipe whose reader has already gone (POSIX only).
  bool stdout_hung_up = false;
  // RLIMIT_FSIZE for the child, which then gets EFBIG (not SIGXFSZ) from larger writes.
  std::optional<std::uint64_t> file_size_limit;
  // RLIMIT_CPU for the child: a run that would take minutes ends with SIGXCPU instead.
  std::optional<std::uint64_t> cpu_seconds_limit;
};

struct ProcessRun {
  int status = -1;                  // exit status, -1 when it ended by a signal
  int signal = 0;                   // the signal that ended it, or 0
  std::string out, err;             // captured streams (out empty when redirected elsewhere)
  std::uint64_t bytes_written = 0;  // bytes the child caused to be written to storage
};

// A started tesselconv, waited for by wait().
class Process {
 public:
  Process(const std::vector<std::string>& args, const ProcessOptions& options = {});
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  pid_t pid() const { return pid_; }
  // Returns how the process ended, waiting for it.
  ProcessRun wait();

 private:
  // Reads the captured streams of the ended process into `run`.
  void collect_captures(ProcessRun& run) const;

  std::filesystem::path capture_;
  bool captures_out_;
  pid_t pid_ = -1;
  std::intptr_t handle_ = 0;  // Windows: the process's handle, kept until wait()
};

// Sets the environment variable `name` to `value` for the programs started from now on, or
// removes it when `value` is empty.
void set_environment(const std::string& name, const std::string& value);

// Returns how tesselconv ended when run with `args` in the folder `cwd`.
ProcessRun run_tesselconv(const std::filesystem::path& cwd, const std::vector<std::string>& args);

}  // namespace tessel::testing
