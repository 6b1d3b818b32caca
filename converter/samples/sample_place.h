// Where a sample's copy lies in the project folder: the sample name's components below it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessel {

// Returns the components of the place of sample `name` in the project folder: leading "/", empty
// and "." components dropped, ".." taking back the component before it, so the place never
// leaves the folder. Characters a Live set cannot hold become U+FFFD, so the copy's name is the
// name the set refers to.
std::vector<std::string> sample_place(std::string_view name);

}  // namespace tessel
