// The few CoreFoundation and Launch Services declarations the macOS Live enumerator uses, as
// Apple's headers declare them, for compiling that enumerator where those headers are absent
// (the macOS check on Linux). Where <CoreServices/CoreServices.h> exists it is used instead.
#pragma once

extern "C" {

using Boolean = unsigned char;
using UInt8 = unsigned char;
using CFIndex = long;
using CFTypeRef = const void*;
using CFStringRef = const struct __CFString*;
using CFArrayRef = const struct __CFArray*;
using CFURLRef = const struct __CFURL*;
using CFErrorRef = struct __CFError*;

// Releases a CoreFoundation object the caller owns.
void CFRelease(CFTypeRef object);

// Returns the number of values in `array`.
CFIndex CFArrayGetCount(CFArrayRef array);

// Returns the value at `index` of `array`, not retained.
const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index);

// Writes the file-system path of `url` into `buffer`; false when it does not fit or has none.
Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean resolveAgainstBase, UInt8* buffer, CFIndex maxBufLen);

// Returns the locations (CFURLs) of the applications with `bundleId`, owned by the caller, or
// null when there are none.
CFArrayRef LSCopyApplicationURLsForBundleIdentifier(CFStringRef bundleId, CFErrorRef* error);

}  // extern "C"
