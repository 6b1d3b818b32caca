// A stand-in for tesselconv in the runner's suite: it plays the steps written in the file "steps"
// beside it, one per line, so a case can make it split lines, write garbage, crash, flood standard
// error or take its time to stop, on every system the app runs on (Windows under Wine too).
//
//   say TEXT       TEXT and a line feed on standard output ("\n" in TEXT is a line feed too)
//   write TEXT     TEXT alone on standard output
//   noise COUNT    COUNT bytes on standard error
//   sleep MS       waits MS milliseconds
//   arguments      writes its arguments, one per line, to "arguments" beside it
//   touch NAME     creates the file NAME beside it
//   on-stop [NAME] from here on, a stop request (SIGTERM; Ctrl+Break on Windows) ends the
//                  program with status 143, removing the file NAME beside it first
//   ignore-stop    from here on, stop requests are ignored
//   exit CODE      ends with CODE
//   crash          ends in a crash: SIGSEGV; an access violation's status on Windows
//   kill           ends as killed: SIGKILL (not on Windows)
// Blank lines are skipped. A step it does not know, or a missing steps file, ends it at once with
// status 70 and the reason on standard error, so a misspelt case fails instead of passing quietly.
// Asked before a run for the projects of other presets (--app --existing), it lists none.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace {

namespace fs = std::filesystem;

volatile std::sig_atomic_t stop_requested = 0;

#ifdef _WIN32
volatile std::sig_atomic_t stop_ignored = 0;
BOOL WINAPI on_console_event(DWORD) {
  if (!stop_ignored) stop_requested = 1;
  return TRUE;
}
void handle_stop_requests(bool ignore) {
  stop_ignored = ignore ? 1 : 0;
  ::SetConsoleCtrlHandler(on_console_event, TRUE);
}
// Ends as a program that crashed on an access violation does, with its status, but without the
// crash report Wine's debugger would take seconds to write.
[[noreturn]] void crash() {
  ::TerminateProcess(::GetCurrentProcess(), EXCEPTION_ACCESS_VIOLATION);
  std::abort();
}
[[noreturn]] void killed() { std::abort(); }
#else
void on_terminate(int) { stop_requested = 1; }
void handle_stop_requests(bool ignore) { std::signal(SIGTERM, ignore ? SIG_IGN : on_terminate); }
[[noreturn]] void crash() {
  std::raise(SIGSEGV);
  std::abort();
}
[[noreturn]] void killed() {
  std::raise(SIGKILL);
  std::abort();
}
#endif

void put(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

// Returns `text` with each "\n" (backslash, n) made a line feed.
std::string unescaped(const std::string& text) {
  std::string out;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const bool escape = text[k] == '\\' && k + 1 < text.size() && text[k + 1] == 'n';
    out += escape ? '\n' : text[k];
    k += escape ? 1 : 0;
  }
  return out;
}

// Ends the program with status 70 (EX_SOFTWARE), telling why on standard error.
[[noreturn]] void refuse(const std::string& why) {
  put(stderr, "fake_converter: " + why + "\n");
  std::exit(70);
}

// Waits `ms` milliseconds; a stop request on the way removes `cleanup` (unless empty) and ends
// the program.
void wait(long ms, const fs::path& cleanup) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    if (stop_requested) {
      std::error_code ignored;
      if (!cleanup.empty()) fs::remove(cleanup, ignored);
      std::exit(143);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);  // line feeds as they are, as tesselconv writes them
#endif
  if (argc > 2 && std::string(argv[2]) == "--existing") return 0;
  const fs::path beside = fs::path(argv[0]).parent_path();
  std::ifstream steps(beside / "steps", std::ios::binary);
  if (!steps) refuse("no steps file beside the program");
  fs::path cleanup;
  for (std::string line; std::getline(steps, line);) {
    if (line.empty()) continue;
    const std::size_t space = line.find(' ');
    const std::string step = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    if (step == "say") {
      put(stdout, unescaped(rest) + "\n");
    } else if (step == "write") {
      put(stdout, unescaped(rest));
    } else if (step == "noise") {
      put(stderr, std::string(std::stoul(rest), 'x'));
    } else if (step == "sleep") {
      wait(std::stol(rest), cleanup);
    } else if (step == "touch") {
      std::ofstream(beside / rest).put('\n');
    } else if (step == "exit") {
      return std::stoi(rest);
    } else if (step == "crash") {
      crash();
    } else if (step == "kill") {
      killed();
    } else if (step == "arguments") {
      std::ofstream out(beside / "arguments", std::ios::binary);
      for (int k = 1; k < argc; ++k) out << argv[k] << '\n';
    } else if (step == "on-stop" || step == "ignore-stop") {
      cleanup = step == "on-stop" && !rest.empty() ? beside / rest : fs::path();
      handle_stop_requests(step == "ignore-stop");
    } else {
      refuse("unknown step \"" + step + "\"");
    }
  }
  return 0;
}
