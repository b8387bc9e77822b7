/*
 * Checks that the operator named in a numbered request is the session's employee. Each checked
 * service code picks the request type whose Parse reads the data. OperatorOf yields the parsed op,
 * or nothing when the data is neither text nor number or fails to parse. In that case Compare lets
 * the request through.
 */
#include "server/operator_check.h"

#include <optional>

#include "platform/data_packet.h"
#include "protocol/requests.h"
#include "protocol/services.h"

namespace zid::server {
namespace {

template <class Request>
std::optional<std::string> OperatorOf(const Variant& data) {
  if (!data.IsText() && !data.IsNumber()) return std::nullopt;
  try {
    // A numeric value is parsed through its text form as well.
    return Request::Parse(data.AsText()).op;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::string Compare(const std::optional<std::string>& named, const std::string& employee) {
  // Names are compared ignoring case; the empty string returned means the request may go on.
  if (!named || EqualsIgnoreCase(*named, employee)) return {};
  return "请求中的操作员 " + *named + " 不是登录的职员 " + employee + "，请求被拒绝";
}

}  // namespace

std::string CheckCallProcOperator(std::int32_t code, const Variant& data,
                                  const std::string& employee) {
  if (code == CodeValue(CallProcCode::PricingDepartments))
    return Compare(OperatorOf<DepartmentsRequest>(data), employee);
  return {};
}

std::string CheckCallProc2Operator(std::int32_t code, const Variant& data1,
                                   const std::string& employee) {
  // Codes with no case here, including values outside the enumeration, fall to default and pass
  // unchecked.
  switch (static_cast<CallProc2Code>(code)) {
    case CallProc2Code::LoadBill: return Compare(OperatorOf<LoadBillRequest>(data1), employee);
    case CallProc2Code::GoodsForRange:
      return Compare(OperatorOf<RangeGoodsRequest>(data1), employee);
    case CallProc2Code::ExecuteBill:
      return Compare(OperatorOf<ExecuteBillRequest>(data1), employee);
    case CallProc2Code::ImportGoods: return Compare(OperatorOf<ImportRequest>(data1), employee);
    default: return {};
  }
}

}  // namespace zid::server
