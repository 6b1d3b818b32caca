// Unicode white space around a stored text: what a whole-number setting may carry around it.
#pragma once

#include <string_view>

namespace tessel {

// Returns `text` without leading and trailing Unicode White_Space characters.
std::string_view trim_white_space(std::string_view text);

}  // namespace tessel
