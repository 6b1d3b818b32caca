// One preset in the conversion list: its folder, the user's project name, its conversion
// state and what the converter reported for it.
#pragma once

#include <QString>
#include <optional>

#include "model/status.h"

namespace tessel::app {

struct Row {
  QString id;                   // the preset folder's own name; unique within the list
  std::optional<QString> path;  // the preset folder; absent for rows made from unmatched reports
  QString name;                 // custom project name; empty when there is none
  Status status = Status::ready;
  qint64 pads = 0;
  qint64 scenes = 0;
  qint64 missing = 0;
  qint64 silent = 0;
  QString tempo;               // tempo text exactly as reported
  std::optional<QString> out;  // the written Live set
  std::optional<QString> error;

  // Returns the custom name when there is one, otherwise the folder name.
  QString title() const;
  // Returns the sort rank of the row's status.
  int statusRank() const;
  // Returns the tempo read as a C-locale number, or 0 unless the whole text is one number.
  double bpm() const;
  // Returns a fresh row in `newStatus` that keeps only id, path and name: no counts, tempo, set or error.
  Row resetTo(Status newStatus) const;
};

}  // namespace tessel::app
