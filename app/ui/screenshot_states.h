// Sample lists for the window's states, used to render screenshots and by the window tests.
#pragma once

#include <QString>
#include <QStringList>

#include "model/preset_list.h"
#include "model/run_state.h"

namespace tessel::app {

// Returns the names of the list states stageState knows.
QStringList screenshotStates();

// Fills `list` (expected empty) with the rows of state `name`, and `run` with its run and notice;
// returns false for an unknown name.
bool stageState(const QString& name, PresetList& list, RunState& run);

}  // namespace tessel::app
