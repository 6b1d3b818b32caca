// Reading back the gzip members the converter writes (.als sets), for the tests' checks.
#pragma once

#include <string>
#include <string_view>

#include "common/result.h"

namespace tessel::testing {

// Returns the content of a gzip member, or the decompressor's error text; members that would
// unpack to more than 1 GiB are refused.
Result<std::string> gzip_decompress(std::string_view data);

}  // namespace tessel::testing
