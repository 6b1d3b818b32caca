// Names as a disk that ignores case sees them (as macOS and Windows disks do): two names are one
// when they are the same text once case is folded and composition made canonical. The converter
// and the app both compare project and file names this way.
#pragma once

#include <string>
#include <string_view>

namespace tessel {

// Returns the form of the UTF-8 `name` that is equal for every name such a disk takes for the same
// one: Unicode's full case folding ("Straße" and "STRASSE" both give "strasse"), then the
// canonical composition (NFC), every invalid UTF-8 sequence read as U+FFFD.
std::string disk_name_key(std::string_view name);

// Returns true when `a` and `b` name one file or folder on a disk that ignores case.
bool same_disk_name(std::string_view a, std::string_view b);

}  // namespace tessel
