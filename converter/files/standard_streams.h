// The process's standard streams as the converter uses them: bytes out exactly as written, and a
// reader that hangs up ending the output with an error rather than the process.
#pragma once

namespace tessel {

// Prepares standard output and error: on POSIX, a closed pipe (SIGPIPE) makes writes fail with
// EPIPE instead of ending the process; on Windows, both streams write bytes unchanged (no "\r"
// before "\n") and a console shows them as UTF-8.
void prepare_standard_streams();

}  // namespace tessel
