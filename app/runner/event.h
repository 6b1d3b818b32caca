// The converter's event lines: decoding one line into an event, and applying an event to the list.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <optional>

#include "model/converter.h"

namespace tessel::app {

// Returns the JSON object held by `line`, or nothing for an empty line, garbage or a non-object.
std::optional<QJsonObject> parseEvent(const QByteArray& line);

// Returns true when `event` says that the converter starts on a named preset.
bool isConvertingEvent(const QJsonObject& event);

// Updates the row named by `event` (appending one when none matches), or the notice for a run-level event.
void applyEvent(Converter& converter, const QJsonObject& event);

}  // namespace tessel::app
