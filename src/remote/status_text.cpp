/*
 * Turns a failed gRPC status into the Chinese text a refusal shows. The text names the server
 * address and, for a timeout, the deadline in seconds, so a 60 s deadline gives "60 秒".
 */
#include "remote/status_text.h"

#include "proto/wire.h"

namespace zid::remote {

std::string StatusText(const grpc::Status& status, const RemoteOptions& options) {
  const std::string& where = options.address;
  const std::string& detail = status.error_message();
  switch (status.error_code()) {
    case grpc::StatusCode::UNAVAILABLE:
      return "无法连接服务器 " + where + "，请检查网络和服务器是否已启动；正在进行的操作" +
             kOutcomeUnknownText + "，请稍后查看结果（" + detail + "）";
    case grpc::StatusCode::DEADLINE_EXCEEDED:
      return "服务器 " + where + " 在 " + std::to_string(options.deadline.count()) +
             " 秒内没有应答，操作" + kOutcomeUnknownText + "，请稍后查看结果再试";
    case grpc::StatusCode::RESOURCE_EXHAUSTED:
      // Only the server's exact busy text passes through unchanged; any other exhaustion is
      // reported as an oversize message.
      return detail == wire::kBusyText ? detail : "数据量超过服务器允许的大小（" + detail + "）";
    case grpc::StatusCode::UNAUTHENTICATED:
    case grpc::StatusCode::INVALID_ARGUMENT: return detail;
    default:
      return "服务器 " + where + " 出错（" + std::to_string(status.error_code()) + "）：" + detail;
  }
}

}  // namespace zid::remote
