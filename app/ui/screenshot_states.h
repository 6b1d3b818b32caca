// Sample lists for the window's states, used to render screenshots and by the window tests.
#pragma once

#include <QString>
#include <QStringList>

#include "model/converter.h"

namespace tessel::app {

// Returns the names of the list states stageState knows.
QStringList screenshotStates();

// Fills `converter` (expected empty) with the rows of state `name`; returns false for an unknown name.
bool stageState(const QString& name, Converter& converter);

}  // namespace tessel::app
