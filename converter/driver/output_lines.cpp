// Writing the converter's output, flushed text by text.
#include "driver/output_lines.h"

#include <cerrno>
#include <string>

#include "files/file_error.h"

namespace tessel {

bool emit(std::FILE* stream, std::string_view text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  // fwrite may only have filled the buffer, so a full disk can first show in the flush; it runs
  // even after a short write.
  return std::fflush(stream) == 0 && written;
}

bool emit_lines(std::FILE* stream, std::string_view text) {
  for (std::size_t start = 0; start < text.size();) {
    // Without a last line feed, find gives npos and the minimum takes the text's end: "a\nb" goes
    // out as "a\n", then "b".
    const std::size_t end = std::min(text.find('\n', start), text.size() - 1) + 1;
    if (!emit(stream, text.substr(start, end - start))) return false;
    start = end;
  }
  return true;
}

int output_failed(std::FILE* err) {
  // Reads errno, so call it before anything else can change that.
  emit(err, "tesselconv: cannot write the results to standard output: " + system_error_text(errno) + "\n");
  return 1;
}

}  // namespace tessel
