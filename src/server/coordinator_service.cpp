/*
 * Serves the coordinator's calls over gRPC. Each handler first builds a Call, which admits it
 * against the limit on concurrent calls and a cancelled context and, except for Login, checks the
 * session token in the metadata. An admitted call decodes its Variant arguments and runs the
 * coordinator as the session's employee. It answers ok with results, or a refusal whose texts pass
 * through ReplyText. In-out values are re-encoded only when the call changed them. Login checks
 * the password under a LoginGuard turn for the peer and code, then opens a session from the
 * employee's base info.
 */
#include "server/coordinator_service.h"

#include <iostream>
#include <optional>

#include "coordinator/served_coordinator.h"
#include "platform/data_packet.h"
#include "platform/errors.h"
#include "platform/packet_codec.h"
#include "proto/wire.h"
#include "server/operator_check.h"
#include "server/password_hash.h"
#include "server/reply_text.h"

namespace zid::server {
namespace {

// Longer codes or passwords are refused unread: hashing megabytes would be work for nothing.
constexpr size_t kMaxLoginText = 256;

// An array gives one text per item, a single value gives one text, and an empty or null value
// gives none.
std::vector<std::string> Texts(const Variant& out) {
  std::vector<std::string> texts;
  if (out.IsArray()) {
    for (const Variant& v : out.Array().items) texts.push_back(v.AsText());
  } else if (!out.IsEmptyOrNull()) {
    texts.push_back(out.AsText());
  }
  return texts;
}

// A refusal may quote the request: its texts go back valid and bounded.
template <class Reply>
void Refuse(Reply* reply, const std::vector<std::string>& texts) {
  reply->set_ok(false);
  for (const std::string& t : texts) reply->add_messages(ReplyText(t));
}

// A refusal sent back in the call's value too: its texts made valid and bounded there as well.
template <class Reply>
void RefuseWithValue(Reply* reply, Variant& out) {
  std::vector<std::string> texts = Texts(out);
  // The value sent back is replaced by the same bounded texts as an array, so the messages and the
  // value agree.
  for (std::string& t : texts) t = ReplyText(t);
  out = Variant::TextArray(texts);
  Refuse(reply, texts);
}

// The call left the value as it came: the same array or packet object, or an equal scalar.
// Such a value is not sent back (a bill of many lines goes one way only).
bool Unchanged(const Variant& before, const Variant& after) {
  if (before.Type() != after.Type()) return false;
  // Arrays compare by identity: an array the call rebuilt with equal items still counts as
  // changed.
  if (before.IsArray()) return &before.Array() == &after.Array();
  if (before.IsPacket()) return before.Packet() == after.Packet();
  return before == after;
}

std::string EncodeIfChanged(const Variant& before, const Variant& after) {
  // An empty string means the value is not sent back; on the request side, Decode likewise reads
  // empty bytes as an empty Variant.
  return Unchanged(before, after) ? std::string() : EncodeVariant(after);
}

Variant Decode(const std::string& bytes) {
  return bytes.empty() ? Variant() : DecodeVariant(bytes);
}

grpc::Status BadRequest(const std::exception& e) {
  return grpc::Status(grpc::StatusCode::INVALID_ARGUMENT,
                      ReplyText(std::string("请求中的数据无法解读：") + e.what()));
}

}  // namespace

// One call: admitted while not too many are under way, for the session its metadata names.
class CoordinatorService::Call {
 public:
  Call(CoordinatorService& service, grpc::ServerContext* context, bool needSession = true)
      : service_(service) {
    // The counter rises even for a call that is turned away, and the destructor lowers it again,
    // so every Call leaves the count as it found it. With maxCalls_ 8 and eight calls under way,
    // fetch_add returns 8 and the new call is refused.
    if (service_.calls_.fetch_add(1) >= service_.maxCalls_) {
      status_ = grpc::Status(grpc::StatusCode::RESOURCE_EXHAUSTED, wire::kBusyText);
      return;
    }
    if (context->IsCancelled()) {
      status_ = grpc::Status(grpc::StatusCode::CANCELLED, "请求已取消");
      return;
    }
    // Login passes false, since it has no session yet.
    if (!needSession) return;
    const auto& meta = context->client_metadata();
    const auto it = meta.find(wire::kSessionKey);
    if (it != meta.end()) {
      token_.assign(it->second.data(), it->second.size());
      // An empty result from Use, like a missing key, ends in UNAUTHENTICATED.
      session_ = service_.sessions_.Use(token_);
    }
    if (!session_) status_ = grpc::Status(grpc::StatusCode::UNAUTHENTICATED, wire::kNoSessionText);
  }
  ~Call() { service_.calls_.fetch_sub(1); }
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;

  bool Admitted() const { return status_.ok(); }
  const grpc::Status& Status() const { return status_; }
  const std::string& Token() const { return token_; }
  // Valid only for admitted calls that needed a session; session_ is empty otherwise.
  const std::string& Employee() const { return session_->employee; }

  // The coordinator's answer for the session's employee; a wrong call (an unknown
  // identifier, a missing argument) is a refusal with its text in `out`.
  bool Invoke(std::int32_t dispId, std::span<Variant> args, Variant& out) {
    try {
      // An exception becomes a refusal carrying its text, not a gRPC error.
      return service_.served_->InvokeAs(Employee(), dispId, args).AsBool();
    } catch (const std::exception& e) {
      out = Variant::TextArray({e.what()});
      return false;
    }
  }

 private:
  CoordinatorService& service_;
  grpc::Status status_;
  std::string token_;
  std::optional<Session> session_;
};

CoordinatorService::CoordinatorService(ComPtr<ICoorDisp> coordinator, std::string database,
                                       const ServiceLimits& limits)
    : coordinator_(std::move(coordinator)),
      served_(ServedCoordinator(*coordinator_)),
      prices_(std::move(database)),
      sessions_(limits.sessionIdle, limits.sessionLifetime),
      logins_(limits.loginDelay, std::chrono::seconds(30), limits.maxLogins),
      maxCalls_(limits.maxCalls) {
  // A coordinator for which ServedCoordinator yields nothing makes the constructor throw.
  if (!served_) throw Error("该服务器不能为登录的职员办理请求");
}

grpc::Status CoordinatorService::Login(grpc::ServerContext* context, const pb::LoginRequest* req,
                                       pb::LoginReply* reply) {
  // Logging in needs no session, but the call still counts toward the limit.
  Call call(*this, context, false);
  if (!call.Admitted()) return call.Status();
  // The turn is keyed by the peer's address and the employee code; a turn that is not admitted
  // answers busy without looking at the password.
  LoginGuard::Turn turn(logins_, LoginGuard::PeerAddress(context->peer()), req->employee());
  if (!turn.Admitted()) return grpc::Status(grpc::StatusCode::RESOURCE_EXHAUSTED, wire::kBusyText);
  bool ok = false;
  Variant info;
  // Overlong texts skip the check entirely and fall to the failed-login path below.
  if (req->employee().size() <= kMaxLoginText && req->password().size() <= kMaxLoginText) {
    std::string hash;
    try {
      hash = served_->PasswordHash(req->employee());
    } catch (const std::exception& e) {
      // An unknown employee is told as little as a wrong password; a database that could
      // not be asked is said so, and the attempt is no failed login.
      if (std::string(e.what()) != "职员 " + req->employee() + " 不存在") {
        Refuse(reply, {e.what()});
        return grpc::Status::OK;
      }
    }
    // args[1] goes in as the employee code and comes back holding the call's result.
    std::array<Variant, 2> args{Variant(1), Variant(req->employee())};
    ok = VerifyPassword(hash, req->password());
    // Base info is fetched only after a right password. A coordinator failure is refused with its
    // texts, and the turn is marked neither failed nor succeeded.
    if (ok && !coordinator_->Invoke(dispid::GetBaseInfo, args).AsBool()) {
      RefuseWithValue(reply, args[1]);
      return grpc::Status::OK;
    }
    // Success also needs a packet with at least one row; an empty one counts as a failed login.
    ok = ok && args[1].IsPacket() && args[1].Packet()->RowCount() > 0;
    if (ok) info = args[1];
  }
  if (!ok) {
    std::cerr << "登录失败：职员 " << LogText(req->employee()) << "，来自 "
              << LogText(context->peer()) << std::endl;
    // This is the only path that marks the turn failed.
    turn.Failed();
    Refuse(reply, {wire::kLoginRefusedText});
    return grpc::Status::OK;
  }
  turn.Succeeded();
  const DataPacket& p = *info.Packet();
  // The session keeps the code and the name from the first row's fields f_zybm and f_zymc.
  Session session{p.AsText(0, p.FieldIndex("f_zybm")), p.AsText(0, p.FieldIndex("f_zymc"))};
  reply->set_employee_name(session.name);
  reply->set_session(sessions_.Open(std::move(session)));
  // The client learns how long a session may sit idle.
  reply->set_idle_seconds(static_cast<std::int32_t>(sessions_.Idle().count()));
  reply->set_ok(true);
  return grpc::Status::OK;
}

grpc::Status CoordinatorService::Logout(grpc::ServerContext* context, const pb::Empty*,
                                        pb::Empty*) {
  Call call(*this, context);
  // A call that is not admitted closes nothing and returns the Call's refusal status.
  if (call.Admitted()) sessions_.Close(call.Token());
  return call.Status();
}

grpc::Status CoordinatorService::GetDBType(grpc::ServerContext* context, const pb::Empty*,
                                           pb::TextReply* reply) {
  Call call(*this, context);
  if (!call.Admitted()) return call.Status();
  // GetDBType is asked of the plain coordinator, not as the employee, and its text goes back
  // without ReplyText.
  reply->set_text(coordinator_->Invoke(dispid::GetDBType, {}).AsText());
  reply->set_ok(true);
  return grpc::Status::OK;
}

template <class Reply>
grpc::Status CoordinatorService::TextCall(grpc::ServerContext* context, std::int32_t dispId,
                                          Reply* reply) {
  Call call(*this, context);
  if (!call.Admitted()) return call.Status();
  std::array<Variant, 1> args;
  // The single argument is also the output: the coordinator fills it with the text, or Invoke
  // fills it with the error texts.
  if (call.Invoke(dispId, args, args[0])) {
    reply->set_ok(true);
    reply->set_text(ReplyText(args[0].AsText()));
  } else {
    Refuse(reply, Texts(args[0]));
  }
  return grpc::Status::OK;
}

grpc::Status CoordinatorService::GetCurYearMonth(grpc::ServerContext* context, const pb::Empty*,
                                                 pb::TextReply* reply) {
  return TextCall(context, dispid::GetCurYearMonth, reply);
}

grpc::Status CoordinatorService::GetCurDate(grpc::ServerContext* context, const pb::Empty*,
                                            pb::TextReply* reply) {
  return TextCall(context, dispid::GetCurDate, reply);
}

grpc::Status CoordinatorService::GetCurDateTime(grpc::ServerContext* context, const pb::Empty*,
                                                pb::TextReply* reply) {
  return TextCall(context, dispid::GetCurDateTime, reply);
}

grpc::Status CoordinatorService::GetBaseInfo(grpc::ServerContext* context,
                                             const pb::BaseInfoRequest* req,
                                             pb::ValueReply* reply) {
  Call call(*this, context);
  if (!call.Admitted()) return call.Status();
  std::array<Variant, 2> args;
  try {
    // Bytes that cannot be decoded end the call with INVALID_ARGUMENT rather than a refusal.
    args = {Variant(req->kind()), Decode(req->value())};
  } catch (const std::exception& e) {
    return BadRequest(e);
  }
  // The value is copied before the call so that EncodeIfChanged can tell whether to send it back.
  const Variant before = args[1];
  const bool ok = call.Invoke(dispid::GetBaseInfo, args, args[1]);
  if (!ok) RefuseWithValue(reply, args[1]);
  reply->set_ok(ok);
  reply->set_value(EncodeIfChanged(before, args[1]));
  return grpc::Status::OK;
}

template <class Reply>
grpc::Status CoordinatorService::PacketCall(grpc::ServerContext* context, std::int32_t dispId,
                                            const std::string& sql, Reply* reply) {
  Call call(*this, context);
  if (!call.Admitted()) return call.Status();
  std::array<Variant, 2> args{Variant(sql), Variant()};
  // GetSysParams takes only the output slot, the last of the two; QueryData takes the SQL text and
  // the output.
  std::span<Variant> used = dispId == dispid::GetSysParams ? std::span(args).last(1) : args;
  Variant& out = used.back();
  // A call that succeeds but yields no packet is also refused, with whatever texts the value
  // holds.
  if (!call.Invoke(dispId, used, out) || !out.IsPacket()) {
    Refuse(reply, Texts(out));
    return grpc::Status::OK;
  }
  reply->set_ok(true);
  reply->set_packet(EncodePacket(*out.Packet()));
  return grpc::Status::OK;
}

grpc::Status CoordinatorService::GetSysParams(grpc::ServerContext* context, const pb::Empty*,
                                              pb::PacketReply* reply) {
  return PacketCall(context, dispid::GetSysParams, {}, reply);
}

grpc::Status CoordinatorService::QueryData(grpc::ServerContext* context,
                                           const pb::QueryRequest* req, pb::PacketReply* reply) {
  return PacketCall(context, dispid::QueryData, req->sql(), reply);
}

// The rows cross as a data packet; the client makes the recordset of them.
grpc::Status CoordinatorService::OpenRecordset(grpc::ServerContext* context,
                                               const pb::QueryRequest* req,
                                               pb::PacketReply* reply) {
  return PacketCall(context, dispid::QueryData, req->sql(), reply);
}

grpc::Status CoordinatorService::CallProc(grpc::ServerContext* context,
                                          const pb::CallProcRequest* req, pb::ValueReply* reply) {
  Call call(*this, context);
  if (!call.Admitted()) return call.Status();
  std::array<Variant, 2> args;
  try {
    args = {Variant(req->code()), Decode(req->data())};
  } catch (const std::exception& e) {
    return BadRequest(e);
  }
  const Variant before = args[1];
  bool ok = false;
  // CheckCallProcOperator checks the code and data against the session's employee before anything
  // runs; a non-empty text becomes the refused value, and the coordinator is never called.
  if (std::string wrong = CheckCallProcOperator(req->code(), args[1], call.Employee());
      !wrong.empty())
    args[1] = Variant::TextArray({std::move(wrong)});
  else
    ok = call.Invoke(dispid::CallProc, args, args[1]);
  if (!ok) RefuseWithValue(reply, args[1]);
  reply->set_ok(ok);
  reply->set_value(EncodeIfChanged(before, args[1]));
  return grpc::Status::OK;
}

grpc::Status CoordinatorService::CallProc2(grpc::ServerContext* context,
                                           const pb::CallProc2Request* req,
                                           pb::CallProc2Reply* reply) {
  Call call(*this, context);
  if (!call.Admitted()) return call.Status();
  std::array<Variant, 3> args;
  try {
    args = {Variant(req->code()), Decode(req->data1()), Decode(req->data2())};
  } catch (const std::exception& e) {
    return BadRequest(e);
  }
  const Variant before1 = args[1], before2 = args[2];
  bool ok = false;
  if (std::string wrong = CheckCallProc2Operator(req->code(), args[1], call.Employee());
      !wrong.empty())
    args[1] = Variant::TextArray({std::move(wrong)});
  else
    ok = call.Invoke(dispid::CallProc2, args, args[1]);
  // Only data1 carries the refusal texts; data2 goes back only if the call changed it.
  if (!ok) RefuseWithValue(reply, args[1]);
  reply->set_ok(ok);
  reply->set_data1(EncodeIfChanged(before1, args[1]));
  reply->set_data2(EncodeIfChanged(before2, args[2]));
  return grpc::Status::OK;
}

grpc::Status CoordinatorService::PriceInEffect(grpc::ServerContext* context,
                                               const pb::PriceRequest* req, pb::PriceReply* reply) {
  Call call(*this, context);
  if (!call.Admitted()) return call.Status();
  coord::PriceInEffect r;
  try {
    // Prices come from the service's own reader over the database, not through the coordinator;
    // any exception is a refusal.
    r = prices_.At(req->goods(), req->dept(), req->date(), req->time());
  } catch (const std::exception& e) {
    Refuse(reply, {e.what()});
    return grpc::Status::OK;
  }
  reply->set_ok(true);
  reply->set_goods(r.goods);
  // Only the two names pass through ReplyText; the other fields are copied as they are.
  reply->set_goods_name(ReplyText(r.goodsName));
  reply->set_dept(r.dept);
  reply->set_dept_name(ReplyText(r.deptName));
  reply->set_sale_price(r.salePrice);
  reply->set_price(r.price);
  reply->set_limited(r.limited);
  reply->set_mode(r.mode);
  reply->set_limit_value(r.limitValue);
  reply->set_from_date(r.from);
  reply->set_to_date(r.to);
  reply->set_start_time(r.start);
  reply->set_end_time(r.end);
  reply->set_total_limit(r.totalLimit);
  reply->set_customer_limit(r.customerLimit);
  reply->set_period_limit(r.periodLimit);
  reply->set_card_count(r.cardCount);
  reply->set_negative_stock(r.negativeStock);
  reply->set_line_goods(r.lineGoods);
  reply->set_line_dept(r.lineDept);
  reply->set_bill_ym(r.billYm);
  reply->set_bill_no(r.billNo);
  return grpc::Status::OK;
}

}  // namespace zid::server
