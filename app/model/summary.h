// The one-line summary of the list shown in the window header.
#pragma once

#include <QList>
#include <QString>

#include "model/row.h"

namespace tessel::app {

// Returns e.g. "6 presets: 4 converted, 1 with missing samples, 1 failed": the parts, each row in
// one of them, leave out zero counts; before any conversion only the number of presets.
QString summary(const QList<Row>& rows);

}  // namespace tessel::app
