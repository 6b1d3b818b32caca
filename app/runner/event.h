// The converter's event lines: decoding one line into an event (by the converter's own reader of
// its protocol), finding the row an event is about, and applying an event to the list.
#pragma once

#include <QByteArray>
#include <QStringList>
#include <optional>

#include "driver/app_protocol.h"
#include "model/run_list.h"
#include "model/run_state.h"

namespace tessel::app {

// Returns the event held by `line`, or nothing for an empty line, garbage or a non-object.
std::optional<RunEvent> parseEvent(const QByteArray& line);

// Returns true when `event` says that the converter starts on a preset.
bool isConvertingEvent(const RunEvent& event);

// Returns the id of the row `event` is about: the row of `runIds` at the event's index when it
// has one in range, otherwise the event's name; nothing for a run-level event.
std::optional<QString> eventRowId(const RunEvent& event, const QStringList& runIds);

// Updates the row of `list` that `event` is about (see eventRowId; events about no listed row are
// dropped), or the notice of `run` for a run-level event. `runIds` are the ids of the run's rows in
// the order given to the converter.
void applyEvent(RunList& list, RunState& run, const RunEvent& event, const QStringList& runIds = {});

}  // namespace tessel::app
