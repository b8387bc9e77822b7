#pragma once
// The network server: the coordinator of one database behind the gRPC service, on one
// address, with TLS from certificate files or, on this machine's loopback only, plain text.

#include <memory>
#include <string>

#include "server/coordinator_service.h"

namespace grpc {
class Server;
}

namespace zid::server {

struct ServeOptions {
  std::string listen;  // "HOST:PORT"; port 0 picks a free one
  std::string database;
  std::string reader = "zid_reader";  // PostgreSQL: the login of client statements
  std::string certFile, keyFile;      // PEM; both or neither
  ServiceLimits limits;
};

class CoordinatorServer {
 public:
  // Opens the database and starts listening. Raises Error (Chinese) when the database cannot
  // be opened, the address is taken or malformed, a certificate cannot be read, the address
  // is not a loopback one and no certificate is given, or (PostgreSQL) the reader role may do
  // more than read our tables.
  explicit CoordinatorServer(const ServeOptions& options);
  ~CoordinatorServer();

  // The address it listens on, with the port it got.
  const std::string& Address() const { return address_; }
  bool Encrypted() const { return encrypted_; }
  // What `serve` prints at start: where, and whether the connection is encrypted.
  std::string StartMessage() const;

  // Blocks until Shutdown is called from another thread.
  void Wait();
  // Stops taking calls; calls under way get a few seconds to finish.
  void Shutdown();

 private:
  std::unique_ptr<CoordinatorService> service_;
  std::unique_ptr<grpc::Server> server_;
  std::string address_;
  bool encrypted_ = false;
};

}  // namespace zid::server
