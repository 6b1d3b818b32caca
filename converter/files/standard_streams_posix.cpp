// The POSIX side of prepare_standard_streams: SIGPIPE ignored.
#include <csignal>

#include "files/standard_streams.h"

namespace tessel {

void prepare_standard_streams() { std::signal(SIGPIPE, SIG_IGN); }

}  // namespace tessel
