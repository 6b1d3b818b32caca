#include "support/process.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "common/text.h"
#include "support/files.h"

namespace tessel::testing {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
// Returns `arg` quoted for a command line, so that the program's C runtime reads it back as it is.
std::wstring quoted(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  for (auto it = arg.begin();; ++it) {
    std::size_t backslashes = 0;
    for (; it != arg.end() && *it == L'\\'; ++it) ++backslashes;
    if (it == arg.end()) {
      out.append(backslashes * 2, L'\\');
      break;
    }
    out.append(*it == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    out += *it;
  }
  return out + L"\"";
}

// Returns a handle of the new file `path` that the child process inherits.
HANDLE inheritable_file(const fs::path& path) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

int run_to_files(const fs::path& program, const std::vector<std::string>& args, const fs::path& cwd,
                 const fs::path& out, const fs::path& err) {
  std::wstring command = quoted(program.native());
  for (const std::string& arg : args) command += L" " + quoted(path_from_utf8(arg).native());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = inheritable_file(out);
  startup.hStdError = inheritable_file(err);
  PROCESS_INFORMATION process{};
  const bool started = ::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        cwd.c_str(), &startup, &process);
  ::CloseHandle(startup.hStdOutput);
  ::CloseHandle(startup.hStdError);
  if (!started) return -1;
  DWORD status = DWORD(-1);
  ::WaitForSingleObject(process.hProcess, INFINITE);
  ::GetExitCodeProcess(process.hProcess, &status);
  ::CloseHandle(process.hProcess);
  ::CloseHandle(process.hThread);
  return int(status);
}
#else
int run_to_files(const fs::path& program, const std::vector<std::string>& args, const fs::path& cwd,
                 const fs::path& out, const fs::path& err) {
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out_fd < 0 || err_fd < 0 || ::dup2(out_fd, 1) < 0 || ::dup2(err_fd, 2) < 0 || ::chdir(cwd.c_str()) != 0)
      ::_exit(127);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  int wait_status = 0;
  if (pid > 0 && ::waitpid(pid, &wait_status, 0) == pid && WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  return -1;
}
#endif

}  // namespace

ProgramRun run_program(const fs::path& program, const std::vector<std::string>& args, const fs::path& cwd) {
  TempDir capture;
  ProgramRun run;
  run.status = run_to_files(program, args, cwd, capture / "out", capture / "err");
  run.out = read_file(capture / "out");
  run.err = read_file(capture / "err");
  return run;
}

}  // namespace tessel::testing
