#pragma once
// The coordinator's gRPC service: each call of coordinator.proto on the coordinator of this
// process, for the employee its session logged in as.

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "platform/coor_disp.h"
#include "proto/coordinator.grpc.pb.h"
#include "server/login_guard.h"
#include "server/price_pool.h"
#include "server/sessions.h"

namespace zid {
class IServedCoordinator;
}

namespace zid::server {

struct ServiceLimits {
  std::chrono::seconds sessionIdle{3600};
  std::chrono::seconds sessionLifetime{12 * 3600};
  std::chrono::milliseconds loginDelay{1000};  // after the first failure; doubles up to 30 s
  int maxCalls = 64;                           // calls worked on at once; more are answered "busy"
  int maxLogins = 32;  // logins of one peer address worked on or waiting at once
};

namespace pb = ::zid::coordinator::v1;

class CoordinatorService final : public pb::Coordinator::Service {
 public:
  // `database` is the file the price queries read. Raises Error when the coordinator offers
  // no IServedCoordinator.
  CoordinatorService(ComPtr<ICoorDisp> coordinator, std::string database,
                     const ServiceLimits& limits);

  grpc::Status Login(grpc::ServerContext*, const pb::LoginRequest*, pb::LoginReply*) override;
  grpc::Status Logout(grpc::ServerContext*, const pb::Empty*, pb::Empty*) override;
  grpc::Status GetDBType(grpc::ServerContext*, const pb::Empty*, pb::TextReply*) override;
  grpc::Status GetCurYearMonth(grpc::ServerContext*, const pb::Empty*, pb::TextReply*) override;
  grpc::Status GetCurDate(grpc::ServerContext*, const pb::Empty*, pb::TextReply*) override;
  grpc::Status GetCurDateTime(grpc::ServerContext*, const pb::Empty*, pb::TextReply*) override;
  grpc::Status GetBaseInfo(grpc::ServerContext*, const pb::BaseInfoRequest*,
                           pb::ValueReply*) override;
  grpc::Status GetSysParams(grpc::ServerContext*, const pb::Empty*, pb::PacketReply*) override;
  grpc::Status QueryData(grpc::ServerContext*, const pb::QueryRequest*, pb::PacketReply*) override;
  grpc::Status OpenRecordset(grpc::ServerContext*, const pb::QueryRequest*,
                             pb::PacketReply*) override;
  grpc::Status CallProc(grpc::ServerContext*, const pb::CallProcRequest*, pb::ValueReply*) override;
  grpc::Status CallProc2(grpc::ServerContext*, const pb::CallProc2Request*,
                         pb::CallProc2Reply*) override;
  grpc::Status PriceInEffect(grpc::ServerContext*, const pb::PriceRequest*,
                             pb::PriceReply*) override;

 private:
  class Call;
  template <class Reply>
  grpc::Status TextCall(grpc::ServerContext* context, std::int32_t dispId, Reply* reply);
  template <class Reply>
  grpc::Status PacketCall(grpc::ServerContext* context, std::int32_t dispId, const std::string& sql,
                          Reply* reply);

  ComPtr<ICoorDisp> coordinator_;
  IServedCoordinator* served_;
  PricePool prices_;
  SessionTable sessions_;
  LoginGuard logins_;
  const int maxCalls_;
  std::atomic<int> calls_{0};
};

}  // namespace zid::server
