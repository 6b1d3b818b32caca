// Text comparison for preset names and paths: canonically equivalent texts are equal, and
// ordering compares the code points of the canonically composed (NFC) form; folder names compare
// as the converter compares names on a disk that ignores case.
#pragma once

#include <QString>

namespace tessel::app {

// Returns true when `a` and `b` are canonically equivalent.
bool textEqual(const QString& a, const QString& b);

// Returns <0, 0 or >0 as `a` orders before, with or after `b` by composed code points.
int compareText(const QString& a, const QString& b);

// Returns true when folders named `a` and `b` would be one folder on a disk that ignores case
// (as macOS and Windows disks do), by the converter's comparison (same_disk_name).
bool sameFolderName(const QString& a, const QString& b);

}  // namespace tessel::app
