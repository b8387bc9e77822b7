/*
 * Parses a host:port server address into its parts, with IPv6 hosts in brackets, and tells whether
 * a host is a loopback one; a malformed address raises zid::Error.
 */
#include "proto/wire.h"

#include <arpa/inet.h>

#include <charconv>

#include "platform/errors.h"

namespace zid::wire {

HostPort SplitAddress(std::string_view address) {
  const auto bad = [&] {
    return Error("服务器地址 '" + std::string(address) + "' 不合法，应为 主机:端口");
  };
  // The last colon splits host from port, so "[::1]:8080" gives host "[::1]" and port "8080"; a
  // leading colon leaves no host.
  const size_t colon = address.rfind(':');
  if (colon == std::string_view::npos || colon == 0) throw bad();
  HostPort out;
  std::string_view host = address.substr(0, colon), port = address.substr(colon + 1);
  if (host.front() == '[') {
    if (host.size() < 3 || host.back() != ']') throw bad();
    host = host.substr(1, host.size() - 2);
  } else if (host.find(':') != std::string_view::npos) {
    throw bad();  // an IPv6 address goes in brackets
  }
  const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), out.port);
  // The whole port must be a number from 0 to 65535: "80x" or "70000" is refused.
  if (ec != std::errc() || end != port.data() + port.size() || out.port < 0 || out.port > 65535)
    throw bad();
  out.host = host;
  return out;
}

bool IsLoopbackHost(std::string_view host) {
  if (host == "localhost" || host == "::1") return true;
  // Only a written address counts: a name that merely starts with "127." may be anywhere.
  in_addr v4{};
  const std::string text(host);
  return inet_pton(AF_INET, text.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127;
}

}  // namespace zid::wire
