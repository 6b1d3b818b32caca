// The conversion state of one preset in the list, with the label and sort rank shown for it.
#pragma once

#include <QString>

namespace tessel::app {

enum class Status { ready, converting, done, missing, failed };

// Returns the text shown for `status`, e.g. "Converted".
QString statusLabel(Status status);

// Returns the sort rank of `status`: ready, converting, failed, missing samples, converted.
int statusRank(Status status);

// Returns true for the states the convert button takes up: ready, and the ones worth another try
// (failed, and converted with missing samples, once the user has put the samples back).
inline bool isConvertible(Status status) {
  return status == Status::ready || status == Status::failed || status == Status::missing;
}

}  // namespace tessel::app
