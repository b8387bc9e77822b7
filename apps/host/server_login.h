#pragma once
// The host's way to a coordinator server: log in as the operator with a password asked in a
// dialog (or taken from ZID_PASSWORD for unattended runs), asking again after a wrong one.

#include <QString>

#include "platform/coor_disp.h"
#include "platform/dispatch.h"

namespace zid {

// Null when the user cancelled; raises Error when the server cannot be reached, or when no
// password can be asked (offscreen without ZID_PASSWORD).
ComPtr<ICoorDisp> ConnectToServer(const QString& address, const QString& employee,
                                  const QString& caFile);

}  // namespace zid
