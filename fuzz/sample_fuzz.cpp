// Fuzzes measuring a sample: the input is the whole file handed to read_sample_info.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "samples/sample_file.h"

namespace {

// The file the input is written to, one per process.
const std::string& sample_path() {
  static const std::string path = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "tessel-sample-fuzz-XXXXXX").string();
    ::close(::mkstemp(pattern.data()));
    return pattern;
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(sample_path().c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  (void)tessel::read_sample_info(sample_path());
  return 0;
}
