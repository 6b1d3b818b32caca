// The converter's failures as a row tells them: which file is at fault and what the user can do
// about it, by the kind of failure the converter reported. The converter's own texts name the
// fault for its command line and its tests.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "common/result.h"

namespace tessel::app {

// Returns the row's words for the converter's failure `text` of kind `kind` (`offset`, for an
// unreadable preset.xml, the byte where reading stopped): e.g. "preset.xml is damaged at byte
// 2999: open it on the Blackbox and save it again."; the text as it is for a kind without words.
QString failureWords(const QString& text, ErrorKind kind, std::optional<std::uint64_t> offset);

}  // namespace tessel::app
