// The one-line summary of conversion results shown in the window header.
#pragma once

#include <QList>
#include <QString>

#include "model/row.h"

namespace tessel::app {

// Returns e.g. "5 converted · 2 with missing samples · 1 failed"; the zero counts after the first are left out.
QString summary(const QList<Row>& rows);

}  // namespace tessel::app
