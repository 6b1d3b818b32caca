// The gzip member an .als file is: fixed header, deflate at libdeflate's level 5, CRC-32 and length.
#pragma once

#include <string>
#include <string_view>

#include "common/result.h"

namespace tessel {

// Returns `data` as one gzip member (mtime 0, no name, OS 255), or a system error text.
Result<std::string> gzip_compress(std::string_view data);

}  // namespace tessel
