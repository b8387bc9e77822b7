#pragma once
// Request texts of the numbered services: fields joined by one TAB. Each request has one
// record here; Text() is what the window sends, Parse() is how the server reads it (raising
// Error "请求中缺少..." for the first field that is missing).

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/bill_array.h"
#include "protocol/services.h"

namespace zid {

std::string JoinRequest(std::initializer_list<std::string_view> fields);
// The fields of a request text, split at every TAB; a text without a TAB is one field.
std::vector<std::string> SplitRequest(std::string_view text);
// Field `i`, or Error "请求中缺少" + `what`.
const std::string& RequestField(const std::vector<std::string>& fields, size_t i,
                                std::string_view what);

// CallProc LastBill, FirstBill: ym, cond. PriorBill, NextBill: ym, no, cond.
struct NavigationRequest {
  std::string ym, billNo, condition;

  static bool Steps(CallProcCode code) {
    return code == CallProcCode::PriorBill || code == CallProcCode::NextBill;
  }
  std::string Text(CallProcCode code) const;
  static NavigationRequest Parse(CallProcCode code, std::string_view text);
};

// CallProc PricingDepartments: "0", op.
struct DepartmentsRequest {
  std::string op;

  std::string Text() const;
  static DepartmentsRequest Parse(std::string_view text);
};

// CallProc2 StoreNewBill: ym, type. ReplaceBill: ym, no, type, with a number.
struct StoreBillRequest {
  std::string ym, billNo, billType = bill::kBillType;

  std::string Text(CallProc2Code code) const;
  static StoreBillRequest Parse(CallProc2Code code, std::string_view text);
};

// CallProc2 DeleteBill: ym, no.
struct DeleteBillRequest {
  std::string ym, billNo;

  std::string Text() const;
  static DeleteBillRequest Parse(std::string_view text);
};

// CallProc2 LoadBill: ym, no, type, op.
struct LoadBillRequest {
  std::string ym, billNo, billType = bill::kBillType, op;

  std::string Text() const;
  static LoadBillRequest Parse(std::string_view text);
};

// CallProc2 GoodsForRange: goods code, type, op.
struct RangeGoodsRequest {
  std::string goods, billType = bill::kBillType, op;

  std::string Text() const;
  static RangeGoodsRequest Parse(std::string_view text);
};

// CallProc2 ExecuteBill: type, ym, date, op, op name, no.
struct ExecuteBillRequest {
  std::string billType = bill::kBillType, ym, date, op, opName, billNo;

  std::string Text() const;
  static ExecuteBillRequest Parse(std::string_view text);
};

// CallProc2 ImportGoods: type, key field ("sphh" the goods number, "spbm" the goods code), op.
struct ImportRequest {
  std::string billType = bill::kBillType, key, op;

  std::string Text() const;
  static ImportRequest Parse(std::string_view text);
};

}  // namespace zid
