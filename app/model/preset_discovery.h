// Which folders are Blackbox presets, and finding them in what the user drops: the same rule
// the converter's own discovery follows, so the list holds exactly what a run converts.
#pragma once

#include <QString>
#include <QStringList>

namespace tessel::app {

// Returns true when `folder` holds a preset.xml that is a regular file (links followed).
bool isPresetFolder(const QString& folder);

// Returns the preset folders found in `location`: itself, else its children, else the children
// of its Presets folder; children sorted by path. Unreadable or missing locations give nothing.
QStringList findPresets(const QString& location);

}  // namespace tessel::app
