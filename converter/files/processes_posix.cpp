/*
 * Looks a process up by sending it signal 0, which checks the id but delivers nothing.
 */
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "files/processes.h"

namespace tessel {

std::uint64_t current_process_id() { return std::uint64_t(::getpid()); }

bool process_is_running(std::uint64_t id) { return !(::kill(pid_t(id), 0) != 0 && errno == ESRCH); }

}  // namespace tessel
