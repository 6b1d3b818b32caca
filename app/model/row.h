// One preset in the conversion list: its folder, the user's project name, its conversion
// state and what the converter reported for it, with the texts derived from them.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "common/result.h"
#include "model/status.h"

namespace tessel::app {

// Something of the preset that did not carry over into the set, as the converter said it.
struct Note {
  QString pad;   // the pad's label, e.g. "A3"; empty for a note on the whole preset
  QString text;  // one sentence
  bool operator==(const Note&) const = default;
};

// One pad of a converted preset, as the converter reported it.
struct KitPad {
  QString pad;    // "A1" … "D4"
  QString name;   // its sample's name
  QString plays;  // "one-shot", "loop", "slices", "multisample" or "audio clips"
  bool missing = false;
  bool rack = false;  // plays in the kit's Drum Rack
  bool operator==(const KitPad&) const = default;
};

struct Row {
  QString id;                   // the preset folder's own name, or its path when another row has that name; unique
  std::optional<QString> path;  // the preset folder
  QString name;                 // custom project name; empty when there is none
  Status status = Status::ready;
  qint64 pads = 0;
  qint64 scenes = 0;
  qint64 missing = 0;
  qint64 silent = 0;
  QString tempo;               // tempo text exactly as reported
  std::optional<QString> out;  // the written Live set
  std::optional<QString> error;
  ErrorKind errorKind = ErrorKind::other;    // the kind of failure the converter reported
  std::optional<std::uint64_t> errorOffset;  // for an unreadable preset.xml: the byte where reading stopped
  QList<Note> notes;                         // what did not carry over, in the converter's order
  QList<KitPad> kit;                         // the pads, as the converter reported them
  QString savedAs;       // the project name given to avoid a folder another row's project has; empty when none
  qint64 serial = 0;     // the order rows came into the list, which decides the row that gives way in a clash
  bool stopped = false;  // failed because the user stopped the run while it was being converted

  // Returns the preset folder's own name.
  QString folderName() const;
  // Returns the custom name when there is one, otherwise the folder name.
  QString title() const;
  // Returns the project name the converter gives this row's preset: the custom name trimmed, or
  // the folder name, made one safe folder name on every system (the converter's own rule).
  QString projectName() const;
  // Returns the name of the project folder the converter will write: savedAs when it has one.
  QString effectiveProjectName() const;
  // Returns the project folder the row's set went to when its name is not the one the row's shown
  // name gives (another project had it: "Twin Kit 2 Project"; the name was made safe for a
  // folder: "Night-Day Project"); empty otherwise or before a set.
  QString projectFolderElsewhere() const;
  // Returns the sort rank of the row's status.
  int statusRank() const;
  // Returns the tempo read as a C-locale number, or 0 unless the whole text is one number.
  double bpm() const;
  // Returns a fresh row in `newStatus` that keeps only id, path and name: no counts, tempo, set, error or notes.
  Row resetTo(Status newStatus) const;

  // Returns the status as shown in the table: its label ("Stopped" for a row the user stopped), followed
  // by what did not carry over when anything did not: the one thing by name, or how many.
  QString statusText() const;
  // Returns the reason of a failure (in the words failureWords gives the converter's failures), or
  // what to do about missing samples; empty otherwise.
  QString helpText() const;
  // Returns one line per note, each led by its pad's label when it has one.
  QStringList noteLines() const;
};

}  // namespace tessel::app
