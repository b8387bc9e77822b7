#pragma once
// The demo tour: the module's window driven through its widgets on the demo database, a
// PNG of the window at each main step (both modes, the department and adjustment dialogs,
// the query-condition builder, a message box). Used by ./run.sh without a display.

#include <QString>
#include <QStringList>

namespace zid {

class HostWindow;

// Runs the tour, saving the pictures in `folder`; returns their paths (empty on failure).
QStringList RunDemoTour(HostWindow& host, const QString& folder);

}  // namespace zid
