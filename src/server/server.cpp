/*
 * Builds and starts a gRPC server around the coordinator service for one database. It uses TLS
 * from PEM files, or plain text only when the listen host is a loopback one. The constructor
 * settles the credentials before opening the database, checks the PostgreSQL reader role, and
 * records the address with the port actually bound. Wait and Shutdown act on that one started
 * server, and the destructor calls Shutdown.
 */
#include "server/server.h"

#include <grpcpp/security/server_credentials.h>
#include <grpcpp/server.h>
#include <grpcpp/server_builder.h>

#include <chrono>

#include "coordinator/database.h"
#include "coordinator/embedded_coordinator.h"
#include "coordinator/pg_reader_check.h"
#include "platform/errors.h"
#include "platform/file_io.h"
#include "proto/wire.h"

namespace zid::server {
namespace {

// A bill of a hundred thousand lines is some megabytes as a packet.
constexpr int kMaxMessageBytes = 256 * 1024 * 1024;

std::string ReadPem(const std::string& path, const char* what) {
  // The 1024 * 1024 byte limit goes to ReadWholeFile; a missing file gets its own message, and any
  // other failure passes on the reader's error text.
  FileContent file = ReadWholeFile(path, 1024 * 1024);
  if (file.status != FileContent::Status::Ok)
    throw Error(std::string("无法读取") + what + " " + path +
                (file.status == FileContent::Status::Missing ? "：文件不存在" : "：" + file.error));
  return std::move(file.bytes);
}

std::shared_ptr<grpc::ServerCredentials> Credentials(const ServeOptions& o,
                                                     const wire::HostPort& where) {
  // Key and certificate are given together or not at all.
  if (o.certFile.empty() != o.keyFile.empty())
    throw Error("TLS 证书和私钥要一起给出（--tls-cert 和 --tls-key）");
  if (o.certFile.empty()) {
    if (!wire::IsLoopbackHost(where.host))
      throw Error("不加密的连接只能在本机回环地址（127.0.0.1、::1、localhost）上监听；要在 " +
                  where.host + " 上提供服务，请用 --tls-cert 和 --tls-key 给出证书和私钥");
    return grpc::InsecureServerCredentials();
  }
  grpc::SslServerCredentialsOptions ssl;
  // gRPC's key/certificate pair takes the private key first, then the certificate chain.
  ssl.pem_key_cert_pairs.push_back(
      {ReadPem(o.keyFile, "TLS 私钥"), ReadPem(o.certFile, "TLS 证书")});
  return grpc::SslServerCredentials(ssl);
}

}  // namespace

CoordinatorServer::CoordinatorServer(const ServeOptions& options) {
  const wire::HostPort where = wire::SplitAddress(options.listen);
  // Taken before the database opens, so a bad TLS setup or a plain-text non-loopback address fails
  // without touching the database.
  const auto credentials = Credentials(options, where);
  encrypted_ = !options.certFile.empty();
  ComPtr<ICoorDisp> coordinator = OpenCoordinator(options.database, options.reader);
  // The reader-role check runs only for PostgreSQL URLs, after the coordinator is open.
  if (coord::IsPostgresUrl(options.database))
    coord::CheckPostgresReader(options.database, options.reader);
  service_ = std::make_unique<CoordinatorService>(std::move(coordinator), options.database,
                                                  options.limits);
  grpc::ServerBuilder builder;
  int port = 0;
  // gRPC writes the bound port into `port`; with "HOST:0" that is the free port it chose.
  builder.AddListeningPort(options.listen, credentials, &port);
  builder.RegisterService(service_.get());
  builder.SetMaxReceiveMessageSize(kMaxMessageBytes);
  builder.SetMaxSendMessageSize(kMaxMessageBytes);
  // A lone port: a second server on the same address fails instead of sharing it.
  builder.AddChannelArgument(GRPC_ARG_ALLOW_REUSEPORT, 0);
  server_ = builder.BuildAndStart();
  // A failed bind shows up as a null server or a port left at 0.
  if (!server_ || port == 0)
    throw Error("无法在 " + options.listen + " 上监听（地址不对，或端口已被占用）");
  // A colon in the host marks an IPv6 literal, so it is bracketed: "::1" on port 5000 becomes
  // "[::1]:5000".
  const bool v6 = where.host.find(':') != std::string::npos;
  address_ = (v6 ? "[" + where.host + "]" : where.host) + ":" + std::to_string(port);
}

CoordinatorServer::~CoordinatorServer() {
  Shutdown();
}

std::string CoordinatorServer::StartMessage() const {
  return "zid-coordinator 正在 " + address_ + " 上提供服务" +
         (encrypted_ ? "（TLS 加密）"
                     : "（未加密的明文连接，只在本机回环地址上；其他机器要连接时请用 TLS 证书）");
}

void CoordinatorServer::Wait() {
  if (server_) server_->Wait();
}

void CoordinatorServer::Shutdown() {
  // Calls under way have until five seconds from now; Wait returns once shutdown completes.
  if (server_) server_->Shutdown(std::chrono::system_clock::now() + std::chrono::seconds(5));
}

}  // namespace zid::server
