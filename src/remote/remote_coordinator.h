#pragma once
// The coordinator of a network server as an ICoorDisp: the window, the host and the scenario
// runner use it as they use the embedded one. Each operation is one call of the server's
// service; values cross in the packet encoding and a recordset is rebuilt from its packet.
// When the server cannot be reached, does not answer in time or is busy, the operation
// answers false with a Chinese text saying so, as the server's own refusals do.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/coor_disp.h"
#include "platform/errors.h"

namespace zid::remote {

struct RemoteOptions {
  std::string address;  // "HOST:PORT"
  std::string employee, password;
  // PEM certificates to trust for TLS; empty: the system's. A loopback address without
  // certificates connects in plain text; any other address always uses TLS.
  std::string caFile;
  std::chrono::seconds deadline{60};  // for each call
  // When the session ends (it expired, or the server restarted): true logs in again with
  // `password`; otherwise `askPassword` is asked (false or none: the call is refused).
  bool keepPassword = false;
  std::function<std::optional<std::string>(const std::string& why)> askPassword;
};

// Part of the refusal text of a call whose answer was lost (the server was unreachable or did
// not answer in time): the server may or may not have done it.
inline constexpr const char* kOutcomeUnknownText = "可能没有完成";

// The login was refused (wrong code or password): the caller may ask again.
class LoginRefused : public Error {
 public:
  using Error::Error;
};

struct RemotePrice {
  std::string goods, goodsName, dept, deptName;
  double salePrice = 0, price = 0;
  bool limited = false;
  int mode = 0;
  double limitValue = 0;
  std::string from, to, start, end, billYm, billNo;
};

class RemoteCoordinator : public Counted<ICoorDisp> {
 public:
  // Connects and logs in. Raises LoginRefused, or Error when the server cannot be reached.
  static ComPtr<RemoteCoordinator> Connect(RemoteOptions options);
  ~RemoteCoordinator() override;

  Variant Invoke(std::int32_t dispId, std::span<Variant> args) override;
  // The price in effect; Error with the server's text when refused or unreachable.
  RemotePrice Price(const std::string& goods, const std::string& dept, const std::string& date,
                    const std::string& time);

  const std::string& EmployeeName() const;
  const std::string& Address() const;

  class Impl;

 private:
  explicit RemoteCoordinator(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace zid::remote
