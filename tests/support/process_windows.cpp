// tesselconv started with CreateProcessW, its streams captured through files.
#include <windows.h>

#include <random>

#include <gtest/gtest.h>

#include "files/path_text.h"
#include "support/files.h"
#include "support/process.h"

namespace tessel::testing {

namespace fs = std::filesystem;

namespace {

// Returns a fresh folder for the captured streams.
fs::path capture_folder() {
  std::random_device random;
  for (;;) {
    const fs::path candidate = fs::temp_directory_path() / ("tessel-run-" + std::to_string(random()));
    if (fs::create_directory(candidate)) return candidate;
  }
}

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
  return ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

void set_environment(const std::string& name, const std::string& value) {
  const std::wstring wide_name(name.begin(), name.end()), wide_value(value.begin(), value.end());
  ::SetEnvironmentVariableW(wide_name.c_str(), value.empty() ? nullptr : wide_value.c_str());
}

Process::Process(const std::vector<std::string>& args, const ProcessOptions& options)
    : capture_(capture_folder()), captures_out_(!options.stdout_path) {
  if (options.file_size_limit || options.cpu_seconds_limit) ADD_FAILURE() << "resource limits are POSIX only";
  const fs::path program = options.program.value_or(path_from_utf8(TESSELCONV_PATH));
  std::wstring command = quoted(program.native());
  for (const std::string& arg : args) command += L" " + quoted(path_from_utf8(arg).native());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = inheritable_file(options.stdout_path.value_or(capture_ / "out"));
  startup.hStdError = inheritable_file(capture_ / "err");
  PROCESS_INFORMATION process{};
  const bool started = ::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        options.cwd.c_str(), &startup, &process);
  ::CloseHandle(startup.hStdOutput);
  ::CloseHandle(startup.hStdError);
  if (!started) return;
  ::CloseHandle(process.hThread);
  pid_ = pid_t(process.dwProcessId);
  handle_ = reinterpret_cast<std::intptr_t>(process.hProcess);
}

ProcessRun Process::wait() {
  ProcessRun run;
  if (pid_ > 0) {
    const HANDLE process = reinterpret_cast<HANDLE>(handle_);
    ::WaitForSingleObject(process, INFINITE);
    DWORD status = 0;
    if (::GetExitCodeProcess(process, &status)) run.status = int(status);
    IO_COUNTERS io{};
    if (::GetProcessIoCounters(process, &io)) run.bytes_written = io.WriteTransferCount;
    ::CloseHandle(process);
  }
  pid_ = -1;
  collect_captures(run);
  return run;
}

}  // namespace tessel::testing
