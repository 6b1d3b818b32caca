// Reading string values from property lists (Info.plist), in XML or binary form, through libplist.
#pragma once

#include <QString>
#include <optional>

namespace tessel::app {

// Returns the string under top-level `key` of the property list file at `path`; nothing when the
// file is unreadable, larger than a property list of an application has any need to be, not a
// dictionary, or the value is missing or not a string.
std::optional<QString> plistString(const QString& path, const QString& key);

}  // namespace tessel::app
