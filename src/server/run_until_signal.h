#pragma once
// Serving in the foreground until SIGINT or SIGTERM, then shutting down in order.

#include "server/server.h"

namespace zid::server {

// Blocks SIGINT and SIGTERM in the calling thread (and so in the threads it starts later);
// call it before the server starts.
void BlockStopSignals();
// Waits for one of them, then shuts the server down.
void ServeUntilSignal(CoordinatorServer& server);

}  // namespace zid::server
