// Switching on the platform's accessibility, so that the events a screen reader would be told
// reach the handler a test installs, also on the offscreen platform.
#pragma once

// Returns true when the events now flow; false when this build of the tests cannot switch them on.
bool switchAccessibilityOn();
