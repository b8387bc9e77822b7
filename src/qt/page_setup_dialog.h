#pragma once
// The report preview's page set-up: paper, orientation and margins.

#include <QWidget>

#include "platform/report.h"

namespace zid {

// True with `page` changed when the user confirmed.
bool RunPageSetup(QWidget* parent, ReportPage& page);

}  // namespace zid
