// Fuzzes the app's reader of the converter's lines: any bytes are read in bounded time and
// memory, and an event read is written again and reads back as itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "driver/app_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  if (const std::optional<tessel::RunEvent> event = tessel::read_run_event(line)) {
    const std::string again = tessel::event_line(*event);
    // Texts are written as UTF-8, so a line holding broken sequences need not come back as it was.
    const std::optional<tessel::RunEvent> reread =
        tessel::read_run_event(std::string_view(again).substr(0, again.size() - 1));
    if (!reread) std::abort();
    if (tessel::event_line(*reread) != again) std::abort();
  }
  (void)tessel::read_existing_event(line);
  return 0;
}
