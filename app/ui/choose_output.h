// The two folder dialogs: choosing the output folder, and picking preset folders to add.
#pragma once

#include <QStringList>
#include <memory>

#include "model/output_folder.h"

class QWidget;

namespace tessel::app {

// Returns true where the folder dialogs are the system's own (macOS); elsewhere they are Qt's, in the window's colours.
bool usesNativeFileDialogs();

// Asks for the output folder, opening in the current one; returns true when one was confirmed and stored.
bool chooseOutput(QWidget* parent, OutputFolder& output);

// Asks for one or more folders to add; returns them in the dialog's order, empty when cancelled.
QStringList pickFolders(QWidget* parent);

}  // namespace tessel::app
