// tesselconv started with fork and exec, with resource limits and a closed standard output.
#include "support/process.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "support/files.h"

namespace tessel::testing {

namespace fs = std::filesystem;

namespace {

// Returns a fresh folder for the captured streams.
fs::path capture_folder() {
  std::string pattern = (fs::temp_directory_path() / "tessel-run-XXXXXX").string();
  return ::mkdtemp(pattern.data());
}

}  // namespace

Process::Process(const std::vector<std::string>& args, const ProcessOptions& options)
    : capture_(capture_folder()), captures_out_(!options.stdout_path) {
  const fs::path out = options.stdout_path.value_or(capture_ / "out"), err = capture_ / "err";
  const std::string program = options.program ? options.program->string() : TESSELCONV_PATH;
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  int hung_up[2] = {-1, -1};
  if (options.stdout_hung_up && ::pipe(hung_up) == 0) ::close(hung_up[0]);
  pid_ = ::fork();
  if (pid_ != 0) {
    if (hung_up[1] >= 0) ::close(hung_up[1]);
    return;
  }
  std::signal(SIGPIPE, SIG_DFL);  // as a shell starts a program, whatever the test runner set
  const int out_fd = hung_up[1] >= 0 ? hung_up[1] : ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (out_fd < 0 || err_fd < 0 || ::dup2(out_fd, 1) < 0 || ::dup2(err_fd, 2) < 0 || ::chdir(options.cwd.c_str()) != 0)
    ::_exit(127);
  if (options.file_size_limit) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{rlim_t(*options.file_size_limit), rlim_t(*options.file_size_limit)};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(127);
  }
  if (options.cpu_seconds_limit) {
    const rlimit limit{rlim_t(*options.cpu_seconds_limit), rlim_t(*options.cpu_seconds_limit)};
    if (::setrlimit(RLIMIT_CPU, &limit) != 0) ::_exit(127);
  }
  ::execv(program.c_str(), argv.data());
  ::_exit(127);
}

void set_environment(const std::string& name, const std::string& value) {
  if (value.empty())
    ::unsetenv(name.c_str());
  else
    ::setenv(name.c_str(), value.c_str(), 1);
}

ProcessRun Process::wait() {
  ProcessRun run;
  int wait_status = 0;
  rusage usage{};
  if (pid_ > 0 && ::wait4(pid_, &wait_status, 0, &usage) == pid_) {
    if (WIFEXITED(wait_status)) run.status = WEXITSTATUS(wait_status);
    if (WIFSIGNALED(wait_status)) run.signal = WTERMSIG(wait_status);
    run.bytes_written = std::uint64_t(usage.ru_oublock) * 512;
  }
  pid_ = -1;
  collect_captures(run);
  return run;
}

}  // namespace tessel::testing
