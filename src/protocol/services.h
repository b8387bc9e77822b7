#pragma once
// The numbered services of the coordinator: the code that CallProc and CallProc2 carry as
// their first argument. The request and reply of each are in requests.h and bill_array.h.

#include <cstdint>

namespace zid {

// CallProc: one var argument, a request text in and the answer out.
enum class CallProcCode : std::int32_t {
  LastBill = 2,            // ym, cond -> number of the month's last bill, "0" if none
  FirstBill = 3,           // ym, cond -> number of the first bill, "0" if none
  PriorBill = 4,           // ym, no, cond -> number of the bill before, `no` if none
  NextBill = 5,            // ym, no, cond -> number of the bill after, `no` if none
  PricingDepartments = 7,  // "0", op -> packet of the operator's pricing departments
};

// CallProc2: two var arguments, Data1 (a request text) and Data2 (usually a bill array).
enum class CallProc2Code : std::int32_t {
  StoreNewBill = 1,         // ym, type; Data2 the bill -> Data1 the new number
  ReplaceBill = 2,          // ym, no, type; Data2 the bill
  DeleteBill = 3,           // ym, no
  GoodsForDepartments = 5,  // Data1 a packet of goods x departments -> Data2 the goods array
  LoadBill = 11,            // ym, no, type, op -> Data2 the bill; Data1 "0" when out of range
  GoodsForRange = 12,       // goods, type, op -> Data2 the goods array
  ExecuteBill = 13,         // type, ym, date, op, op name, no
  ImportGoods = 16,         // type, key field, op; Data2 import lines -> Data2 goods array
};

inline std::int32_t CodeValue(CallProcCode c) {
  return static_cast<std::int32_t>(c);
}
inline std::int32_t CodeValue(CallProc2Code c) {
  return static_cast<std::int32_t>(c);
}

}  // namespace zid
