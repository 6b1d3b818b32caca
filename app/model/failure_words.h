// The converter's failure texts as a row tells them: which file is at fault and what the user can
// do about it. The converter's own texts name the fault for its command line and its tests.
#pragma once

#include <QString>

namespace tessel::app {

// Returns the row's words for the converter's failure `text`: for a preset.xml that cannot be
// read, e.g. "preset.xml is damaged at byte 2999: open it on the Blackbox and save it again.";
// any other text as it is.
QString failureWords(const QString& text);

}  // namespace tessel::app
