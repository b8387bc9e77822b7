#pragma once
// What the network server asks of a coordinator beyond ICoorDisp: calls made for the employee
// a session logged in as, and the employees' password hashes. The embedded coordinator offers
// it through QueryInterface; the window never sees it.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/coor_disp.h"

namespace zid {

class IServedCoordinator {
 public:
  static constexpr std::string_view kIid = "zid.IServedCoordinator";

  // Invoke on behalf of `employee`: storing, replacing and deleting a bill also need his
  // rights (his department range covers the bill's lines, sent and stored, and his goods
  // rights its goods), besides the maker's that every call checks.
  virtual Variant InvokeAs(const std::string& employee, std::int32_t dispId,
                           std::span<Variant> args) = 0;
  // The employee's password hash in libsodium's encoded form; empty when none is set.
  // Raises Error "职员 X 不存在" for an unknown employee.
  virtual std::string PasswordHash(const std::string& employee) = 0;
  virtual void SetPasswordHash(const std::string& employee, const std::string& hash) = 0;

 protected:
  ~IServedCoordinator() = default;
};

// The coordinator's IServedCoordinator, or nullptr when it has none. Valid while `coor` lives.
inline IServedCoordinator* ServedCoordinator(ICoorDisp& coor) {
  return static_cast<IServedCoordinator*>(coor.QueryInterface(IServedCoordinator::kIid));
}

}  // namespace zid
