// One installed Ableton Live application that can open our sets (version 11 or later).
#pragma once

#include <QString>

namespace tessel::app {

struct LiveApp {
  QString url;      // the application's location as the system reported it
  QString name;     // its file name without extension, e.g. "Ableton Live 12 Suite"
  QString version;  // first word of its short version text, e.g. "12.1.5"
  qint64 major = 0;

  // Returns the identity of the entry: the path of its location.
  QString id() const { return url; }
  bool operator==(const LiveApp&) const = default;
};

}  // namespace tessel::app
