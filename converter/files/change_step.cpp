// The test builds' side of before_change: counting the steps that change the disk, logging
// them, and failing, pausing or ending the process at the one asked for.
#include "files/change_step.h"

#ifdef TESSEL_FAULT_INJECTION
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "files/path_text.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace tessel {
namespace {

constexpr const char* kChangeNames[] = {"create-folder", "create", "write", "rename", "remove", "lock"};

// The errors a full disk and a failing card give on this platform.
#ifdef _WIN32
constexpr int kDiskFull = ERROR_DISK_FULL;
constexpr int kDeviceError = ERROR_IO_DEVICE;
#else
constexpr int kDiskFull = ENOSPC;
constexpr int kDeviceError = EIO;
#endif

// The time a paused step waits: TESSEL_FAULT_PAUSE_MS, three seconds when unset.
std::chrono::milliseconds pause_asked() {
  const char* pause = std::getenv("TESSEL_FAULT_PAUSE_MS");
  return std::chrono::milliseconds(pause == nullptr ? 3000 : std::strtoull(pause, nullptr, 10));
}

unsigned long long step_asked() {
  const char* step = std::getenv("TESSEL_FAULT_STEP");
  return step == nullptr ? 0 : std::strtoull(step, nullptr, 10);
}

}  // namespace

int before_change(Change change, const std::filesystem::path& path) {
  static unsigned long long steps = 0;
  static const unsigned long long asked = step_asked();
  ++steps;
  if (const char* log = std::getenv("TESSEL_FAULT_LOG")) {
    if (std::FILE* file = std::fopen(log, "a")) {
      std::fprintf(file, "%llu %s %s\n", steps, kChangeNames[int(change)], path_text(path).c_str());
      std::fclose(file);
    }
  }
  if (asked == 0 || steps < asked) return 0;
  const std::string kind = std::getenv("TESSEL_FAULT_KIND") == nullptr ? "" : std::getenv("TESSEL_FAULT_KIND");
  if (kind == "slow") {
    if (change != Change::write) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return 0;
  }
  if (steps != asked) return 0;
  if (kind == "kill") std::_Exit(137);
  if (kind == "pause") {
    std::this_thread::sleep_for(pause_asked());
    return 0;
  }
#ifndef _WIN32
  if (kind == "stop") {  // as if the user stopped the run just before this step; the step goes on
    std::raise(SIGTERM);
    return 0;
  }
#endif
  if (kind == "eio") return kDeviceError;
  return kDiskFull;
}

}  // namespace tessel
#endif
