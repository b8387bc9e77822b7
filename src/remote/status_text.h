#pragma once
// What the user reads when a call to the server did not get the server's answer.

#include <grpcpp/support/status.h>

#include <string>

#include "remote/remote_coordinator.h"

namespace zid::remote {

std::string StatusText(const grpc::Status& status, const RemoteOptions& options);

}  // namespace zid::remote
