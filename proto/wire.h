#pragma once
// What the network server and its client agree on beside coordinator.proto: where the
// session travels, the texts of refusals that are not the coordinator's own, and addresses.

#include <string>
#include <string_view>

namespace zid::wire {

// Metadata entry of every call but Login: the session Login gave.
inline constexpr const char* kSessionKey = "zid-session";

inline constexpr const char* kBusyText = "服务器繁忙，请稍后再试";
inline constexpr const char* kNoSessionText = "尚未登录服务器，或登录已过期，请重新登录";
inline constexpr const char* kLoginRefusedText = "职员编码或密码不正确";

// "HOST:PORT" or "[IPv6]:PORT" split; Error "服务器地址 ... 应为 主机:端口" when malformed.
struct HostPort {
  std::string host;
  int port = 0;
};
HostPort SplitAddress(std::string_view address);

// The host is this machine's loopback: "localhost", 127.x.x.x or ::1.
bool IsLoopbackHost(std::string_view host);

}  // namespace zid::wire
