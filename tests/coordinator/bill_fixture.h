#pragma once
// Bill tests: the requests the window sends, on a fresh demo database.

#include <string>
#include <vector>

#include "coordinator/testing/test_bills.h"
#include "coordinator_fixture.h"

namespace zid::test {

class BillTest : public CoordinatorTest {
 protected:
  // CallProc2 1: the new number, or a failure with the server's texts.
  std::string StoreNew(const Variant& bill, const std::string& ym = "202401") {
    Variant d1(ym + "\t3"), d2 = bill;
    if (!Proc2(CallProc2Code::StoreNewBill, d1, d2)) {
      ADD_FAILURE() << Messages(d1);
      return {};
    }
    return d1.AsText();
  }
  // The refusal of a numbered service call that must fail.
  std::string Refused2(CallProc2Code code, const std::string& request, Variant data2 = {}) {
    Variant d1(request);
    if (Proc2(code, d1, data2)) {
      ADD_FAILURE() << "CallProc2 " << CodeValue(code) << " '" << request << "' succeeded";
      return {};
    }
    return Messages(d1);
  }
  bool Execute(const std::string& no, const std::string& op = "8001",
               const std::string& ym = "202401") {
    Variant d1("3\t" + ym + "\t" + kToday + "\t" + op + "\t名字\t" + no), d2;
    const bool ok = Proc2(CallProc2Code::ExecuteBill, d1, d2);
    lastMessage_ = ok ? "" : Messages(d1);
    return ok;
  }
  Variant Load(const std::string& no, const std::string& op, std::string* inRange = nullptr) {
    Variant d1("202401\t" + no + "\t3\t" + op), d2;
    EXPECT_TRUE(Proc2(CallProc2Code::LoadBill, d1, d2)) << Messages(d1);
    if (inRange) *inRange = d1.AsText();
    return d2;
  }
  std::string Nav(CallProcCode code, const std::string& request) {
    Variant d(request);
    EXPECT_TRUE(Proc(code, d)) << Messages(d);
    return d.AsText();
  }

  std::string lastMessage_;
};

inline constexpr const char* kCond = " f_zxbz=0 and f_djlx=3 ";

}  // namespace zid::test
