// Bringing presets into the list: the folders the user gives are searched with the converter's
// own discovery, so the list holds exactly the presets, in the order, a run of tesselconv would.
#pragma once

#include <QString>
#include <QStringList>

namespace tessel::app {

class PresetList;

// Returns the preset folders the converter finds in `location`: itself, else its children, else
// the children of its Presets folder, in the converter's order. Locations it cannot list give none.
QStringList findPresets(const QString& location);

// Adds to `list` the presets found in each of `locations` in turn. Nothing is looked for while
// the list refuses changes; it says why.
void addPresets(PresetList& list, const QStringList& locations);

}  // namespace tessel::app
