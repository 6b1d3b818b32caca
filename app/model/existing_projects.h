// The projects in the output folder that a run would write over although they were converted from
// other presets (another card's preset of the same name, say), as the converter lists them before
// the run, and what the user's answer makes of the run: replace them, keep both, or cancel.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "driver/app_protocol.h"

namespace tessel::app {

struct ExistingProject {
  QString id;                          // the row whose project it is
  QString project;                     // the project folder
  QString from;                        // the preset folder it was converted from; empty when no record says
  QString volume;                      // the name of the card that preset was on; empty when unknown
  std::optional<QDateTime> converted;  // when, where the record says
  QString freeName;                    // the project name under which the new one keeps both
  bool operator==(const ExistingProject&) const = default;
};

enum class ExistingChoice { replace, keepBoth, cancel };

// Returns the project a line of `tesselconv --app --existing` describes, its row found by the
// line's index among `runIds` (the ids in the order given to the converter); nothing when the
// index is not among them.
std::optional<ExistingProject> existingProject(const ExistingEvent& line, const QStringList& runIds);

// Returns the name of the folder that keeping both saves the new project in: the project folder of
// `project`'s free name, named by the converter's rule.
QString freeProjectFolder(const ExistingProject& project);

// Returns where and when `project` was converted, for people: "/media/BLACKBOX/Presets/Kit (card
// BLACKBOX)"; "no record of its preset" when the project keeps none.
QString originText(const ExistingProject& project);
// Returns when `project` was converted in the user's short local date and time; empty when unknown.
QString convertedText(const ExistingProject& project);

// Returns the preset arguments of the run after `choice`: `arguments` (one per id of `ids`)
// unchanged to replace, each preset of `existing` given its free project name to keep both, none
// to cancel.
QStringList argumentsAfter(ExistingChoice choice, const QStringList& arguments, const QStringList& ids,
                           const QList<ExistingProject>& existing);

}  // namespace tessel::app
