/*
 * Carries the coordinator's operations to a gRPC server. Connect builds an Impl, whose channel and
 * stub come from the options, and logs in at once; Invoke then maps each dispatch id to one unary
 * call, encoding the Variant arguments and writing the answers back into them. Every call goes
 * through Impl::Call, which attaches the session token and deadline and, on UNAUTHENTICATED, logs
 * in again and repeats the call once. Login writes the session and name under a mutex. Invoke
 * reports failures as false with texts in an out argument, while Login and Price throw.
 */
#include "remote/remote_coordinator.h"

#include <grpcpp/create_channel.h>
#include <grpcpp/security/credentials.h>

#include <array>
#include <mutex>

#include "platform/data_packet.h"
#include "platform/file_io.h"
#include "platform/packet_codec.h"
#include "platform/recordset.h"
#include "proto/coordinator.grpc.pb.h"
#include "proto/wire.h"
#include "remote/status_text.h"

namespace zid::remote {

namespace pb = ::zid::coordinator::v1;

namespace {

// 256 MiB, set for both sending and receiving, so large packets are refused in neither direction.
constexpr int kMaxMessageBytes = 256 * 1024 * 1024;
// A login may wait for the pause after failed ones (up to 30 s).
constexpr std::chrono::seconds kLoginDeadline{45};

std::shared_ptr<grpc::ChannelCredentials> Credentials(const RemoteOptions& o) {
  const wire::HostPort where = wire::SplitAddress(o.address);
  // Plain text is used only when no certificate file is named and the host is loopback; any other
  // case uses TLS, with the system roots when caFile is empty.
  if (o.caFile.empty() && wire::IsLoopbackHost(where.host))
    return grpc::InsecureChannelCredentials();
  grpc::SslCredentialsOptions ssl;
  if (!o.caFile.empty()) {
    // Reads the file up to 1 MiB. A missing file and other read failures give different texts, and
    // either one throws Error before any channel exists.
    FileContent file = ReadWholeFile(o.caFile, 1024 * 1024);
    if (file.status != FileContent::Status::Ok)
      throw Error(
          "无法读取 TLS 根证书 " + o.caFile +
          (file.status == FileContent::Status::Missing ? "：文件不存在" : "：" + file.error));
    ssl.pem_root_certs = std::move(file.bytes);
  }
  return grpc::SslCredentials(ssl);
}

std::shared_ptr<grpc::Channel> MakeChannel(const RemoteOptions& o) {
  grpc::ChannelArguments args;
  args.SetMaxReceiveMessageSize(kMaxMessageBytes);
  args.SetMaxSendMessageSize(kMaxMessageBytes);
  // After the server went away, try again soon rather than after minutes.
  args.SetInt(GRPC_ARG_INITIAL_RECONNECT_BACKOFF_MS, 200);
  args.SetInt(GRPC_ARG_MIN_RECONNECT_BACKOFF_MS, 200);
  args.SetInt(GRPC_ARG_MAX_RECONNECT_BACKOFF_MS, 2000);
  return grpc::CreateCustomChannel(o.address, Credentials(o), args);
}

std::vector<std::string> Messages(const google::protobuf::RepeatedPtrField<std::string>& texts) {
  return {texts.begin(), texts.end()};
}

// Throws when the argument count is wrong; the name only appears in the message.
void Expect(std::span<Variant> args, size_t n, const char* name) {
  if (args.size() != n)
    throw Error(std::string(name) + " 需要 " + std::to_string(n) + " 个参数，收到 " +
                std::to_string(args.size()) + " 个");
}

// An empty reply field means the server sent nothing for that argument, so the value the caller
// passed stays.
Variant Decode(const std::string& bytes, const Variant& sent) {
  return bytes.empty() ? sent : DecodeVariant(bytes);
}

}  // namespace

class RemoteCoordinator::Impl {
 public:
  // The members are declared as options_, channel_, stub_, so options_ is moved in before
  // MakeChannel reads it, and the channel exists before the stub.
  explicit Impl(RemoteOptions o)
      : options_(std::move(o)),
        channel_(MakeChannel(options_)),
        stub_(pb::Coordinator::NewStub(channel_)) {}

  ~Impl() {
    grpc::ClientContext context;
    // The 2 s deadline bounds how long destruction can block when the server is gone.
    context.set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(2));
    context.AddMetadata(wire::kSessionKey, Session());
    pb::Empty in, out;
    stub_->Logout(&context, in, &out);  // best effort: the session expires anyway
  }

  // Raises LoginRefused or Error.
  void Login(const std::string& password) {
    grpc::ClientContext context;
    // Uses the longer of 45 s and the per-call deadline: the default 60 s waits 60 s, and a 20 s
    // deadline still waits 45 s.
    context.set_deadline(std::chrono::system_clock::now() +
                         std::max(kLoginDeadline, options_.deadline));
    pb::LoginRequest request;
    request.set_employee(options_.employee);
    request.set_password(password);
    pb::LoginReply reply;
    const grpc::Status status = stub_->Login(&context, request, &reply);
    if (!status.ok()) throw Error(StatusText(status, options_));
    if (!reply.ok())
      throw LoginRefused(reply.messages_size() ? reply.messages(0) : wire::kLoginRefusedText);
    std::lock_guard lock(mutex_);
    session_ = reply.session();
    name_ = reply.employee_name();
  }

  // One call with the deadline and the session; when the session has ended, logs in again
  // as the options say and tries once more (the server did nothing with the first).
  template <class Request, class Reply>
  grpc::Status Call(grpc::Status (pb::Coordinator::Stub::*method)(grpc::ClientContext*,
                                                                  const Request&, Reply*),
                    const Request& request, Reply* reply) {
    grpc::Status status = CallOnce(method, request, reply);
    // Only UNAUTHENTICATED leads to a new login; every other status is returned as it is.
    if (status.error_code() == grpc::StatusCode::UNAUTHENTICATED && LoginAgain(status)) {
      // The first reply may hold fields already filled, so it is cleared to keep them out of the
      // second answer.
      reply->Clear();
      status = CallOnce(method, request, reply);
    }
    return status;
  }

  const RemoteOptions& Options() const { return options_; }
  const std::string& Name() const { return name_; }

 private:
  std::string Session() {
    std::lock_guard lock(mutex_);
    return session_;
  }

  template <class Request, class Reply>
  grpc::Status CallOnce(grpc::Status (pb::Coordinator::Stub::*method)(grpc::ClientContext*,
                                                                      const Request&, Reply*),
                        const Request& request, Reply* reply) {
    grpc::ClientContext context;
    // Each attempt gets a fresh context, since a ClientContext serves a single call, and each gets
    // a full deadline of its own.
    context.set_deadline(std::chrono::system_clock::now() + options_.deadline);
    context.AddMetadata(wire::kSessionKey, Session());
    return (stub_.get()->*method)(&context, request, reply);
  }

  bool LoginAgain(const grpc::Status& why) {
    // With a kept password there is exactly one attempt, and any failure, a refusal included,
    // gives up.
    if (options_.keepPassword) {
      try {
        Login(options_.password);
        return true;
      } catch (const std::exception&) {
        return false;
      }
    }
    if (!options_.askPassword) return false;
    std::string reason = why.error_message();
    // Asks again after each refusal, passing the refusal text as the new reason. An empty optional
    // from askPassword, or any other error, ends the loop with false.
    while (const std::optional<std::string> password = options_.askPassword(reason)) {
      try {
        Login(*password);
        return true;
      } catch (const LoginRefused& e) {
        reason = e.what();
      } catch (const std::exception&) {
        return false;
      }
    }
    return false;
  }

  RemoteOptions options_;
  std::shared_ptr<grpc::Channel> channel_;
  std::unique_ptr<pb::Coordinator::Stub> stub_;
  std::mutex mutex_;
  std::string session_, name_;
};

ComPtr<RemoteCoordinator> RemoteCoordinator::Connect(RemoteOptions options) {
  // If this first login throws, no RemoteCoordinator is made; the unique_ptr frees the Impl, and
  // its destructor still sends a Logout.
  auto impl = std::make_unique<Impl>(std::move(options));
  impl->Login(impl->Options().password);
  return ComPtr<RemoteCoordinator>(new RemoteCoordinator(std::move(impl)));
}

RemoteCoordinator::RemoteCoordinator(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
RemoteCoordinator::~RemoteCoordinator() = default;

const std::string& RemoteCoordinator::EmployeeName() const {
  return impl_->Name();
}

const std::string& RemoteCoordinator::Address() const {
  return impl_->Options().address;
}

namespace {

// A refusal as the embedded coordinator gives it: false, the texts in the out argument.
Variant Refused(Variant& out, std::vector<std::string> texts) {
  out = Variant::TextArray(texts);
  return Variant(false);
}

}  // namespace

Variant RemoteCoordinator::Invoke(std::int32_t dispId, std::span<Variant> args) {
  Impl& c = *impl_;
  const RemoteOptions& o = c.Options();
  using S = pb::Coordinator::Stub;
  switch (dispId) {
    case dispid::GetDBType: {
      Expect(args, 0, "GetDBType");
      // The dialect of the statements the window sends; the server speaks it whatever its
      // database.
      return Variant("SQLSERVER");
    }
    case dispid::GetCurYearMonth:
    case dispid::GetCurDate:
    case dispid::GetCurDateTime: {
      // All three take one out argument, and the error text names GetCurDate for each of them.
      Expect(args, 1, "GetCurDate");
      const auto method = dispId == dispid::GetCurYearMonth ? &S::GetCurYearMonth
                          : dispId == dispid::GetCurDate    ? &S::GetCurDate
                                                            : &S::GetCurDateTime;
      pb::TextReply reply;
      const grpc::Status status = c.Call(method, pb::Empty(), &reply);
      // A transport failure and a server refusal both become false, with their texts placed in
      // args[0].
      if (!status.ok()) return Refused(args[0], {StatusText(status, o)});
      if (!reply.ok()) return Refused(args[0], Messages(reply.messages()));
      args[0] = reply.text();
      return Variant(true);
    }
    case dispid::GetBaseInfo: {
      Expect(args, 2, "GetBaseInfo");
      pb::BaseInfoRequest request;
      request.set_kind(static_cast<std::int32_t>(args[0].AsInt()));
      request.set_value(EncodeVariant(args[1]));
      pb::ValueReply reply;
      const grpc::Status status = c.Call(&S::GetBaseInfo, request, &reply);
      if (!status.ok()) return Refused(args[1], {StatusText(status, o)});
      // The value is written back even when the server answered not ok, so a refusal's payload
      // reaches the caller along with false.
      args[1] = Decode(reply.value(), args[1]);
      return Variant(reply.ok());
    }
    case dispid::GetSysParams:
    case dispid::QueryData:
    case dispid::OpenRecordset: {
      const bool params = dispId == dispid::GetSysParams;
      Expect(args, params ? 1 : 2,
             params                        ? "GetSysParams"
             : dispId == dispid::QueryData ? "QueryData"
                                           : "OpenRecordset");
      pb::PacketReply reply;
      pb::QueryRequest request;
      if (!params) request.set_sql(args[0].AsText());
      const grpc::Status status =
          params ? c.Call(&S::GetSysParams, pb::Empty(), &reply)
                 : c.Call(dispId == dispid::QueryData ? &S::QueryData : &S::OpenRecordset, request,
                          &reply);
      // The out argument is the last one: args[0] for GetSysParams, and args[1] for the two
      // queries, whose args[0] is the SQL.
      Variant& out = args.back();
      if (!status.ok()) return Refused(out, {StatusText(status, o)});
      if (!reply.ok()) return Refused(out, Messages(reply.messages()));
      PacketPtr rows = DecodePacket(reply.packet());
      // OpenRecordset wraps the packet in a Recordset object, while QueryData and GetSysParams
      // return the packet itself.
      if (dispId == dispid::OpenRecordset)
        out = Variant(ComPtr<DispatchObject>(MakeCounted<Recordset>(std::move(rows))));
      else
        out = Variant(std::move(rows));
      return Variant(true);
    }
    case dispid::CallProc: {
      Expect(args, 2, "CallProc");
      pb::CallProcRequest request;
      request.set_code(static_cast<std::int32_t>(args[0].AsInt()));
      request.set_data(EncodeVariant(args[1]));
      pb::ValueReply reply;
      const grpc::Status status = c.Call(&S::CallProc, request, &reply);
      if (!status.ok()) return Refused(args[1], {StatusText(status, o)});
      args[1] = Decode(reply.value(), args[1]);
      return Variant(reply.ok());
    }
    case dispid::CallProc2: {
      Expect(args, 3, "CallProc2");
      pb::CallProc2Request request;
      request.set_code(static_cast<std::int32_t>(args[0].AsInt()));
      request.set_data1(EncodeVariant(args[1]));
      request.set_data2(EncodeVariant(args[2]));
      pb::CallProc2Reply reply;
      const grpc::Status status = c.Call(&S::CallProc2, request, &reply);
      // On a transport failure only args[1] receives the text; args[2] keeps its value.
      if (!status.ok()) return Refused(args[1], {StatusText(status, o)});
      args[1] = Decode(reply.data1(), args[1]);
      args[2] = Decode(reply.data2(), args[2]);
      return Variant(reply.ok());
    }
    default: throw Error("未知的调用标识 " + std::to_string(dispId));
  }
}

// Unlike Invoke, this throws Error on failure, with the first server message, or a fixed text when
// the refusal has none.
RemotePrice RemoteCoordinator::Price(const std::string& goods, const std::string& dept,
                                     const std::string& date, const std::string& time) {
  pb::PriceRequest request;
  request.set_goods(goods);
  request.set_dept(dept);
  request.set_date(date);
  request.set_time(time);
  pb::PriceReply r;
  const grpc::Status status = impl_->Call(&pb::Coordinator::Stub::PriceInEffect, request, &r);
  if (!status.ok()) throw Error(StatusText(status, impl_->Options()));
  if (!r.ok()) throw Error(r.messages_size() ? r.messages(0) : "价格查询被拒绝");
  // Fields are copied in RemotePrice's declaration order, so reordering either side would shift
  // values without any compile error.
  return {r.goods(),   r.goods_name(), r.dept(),     r.dept_name(),   r.sale_price(),
          r.price(),   r.limited(),    r.mode(),     r.limit_value(), r.from_date(),
          r.to_date(), r.start_time(), r.end_time(), r.bill_ym(),     r.bill_no()};
}

}  // namespace zid::remote
