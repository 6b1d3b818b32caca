// Asking the converter, before a run, which projects of the run came from other presets: it
// alone knows how projects are named, what their records keep and when two origins are one.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "model/existing_projects.h"

namespace tessel::app {

// How long the question may hold the window: the converter reads only small records.
inline constexpr int kExistingCheckPatience = 10000;

// Returns the projects from other presets among those of `arguments` (one per id of `ids`), as
// `tesselconv --app --existing` at `converterPath` lists them for `outputRoot`. A converter that
// cannot be started, fails or takes longer than `patience` milliseconds lists none: the run then
// reports what is wrong, and the converter still never replaces a set it did not write.
QList<ExistingProject> findExistingProjects(const QString& converterPath, const QString& outputRoot,
                                            const QStringList& arguments, const QStringList& ids,
                                            int patience = kExistingCheckPatience);

}  // namespace tessel::app
