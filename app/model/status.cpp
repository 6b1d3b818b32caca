// The labels and sort ranks of the conversion states.
#include "model/status.h"

namespace tessel::app {

QString statusLabel(Status status) {
  switch (status) {
    case Status::ready:
      return QStringLiteral("Ready");
    case Status::converting:
      return QStringLiteral("Converting\u2026");
    case Status::done:
      return QStringLiteral("Converted");
    case Status::missing:
      return QStringLiteral("Missing samples");
    case Status::failed:
      return QStringLiteral("Failed");
  }
  // Reached only by a value outside the enumerators; without a default case, compilers can warn
  // about a state lacking a label.
  return {};
}

// Ranks are spelled out because the enum's order differs: failed is declared last but ranks 2,
// before missing and done.
int statusRank(Status status) {
  switch (status) {
    case Status::ready:
      return 0;
    case Status::converting:
      return 1;
    case Status::failed:
      return 2;
    case Status::missing:
      return 3;
    case Status::done:
      return 4;
  }
  return 0;
}

}  // namespace tessel::app
