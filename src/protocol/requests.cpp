/*
 * Builds and reads the TAB-joined request texts of the numbered services. Each Text() joins its
 * fields with JoinRequest. The matching Parse() splits the text with SplitRequest and takes each
 * field by position through RequestField, which refuses a missing field by naming it with one of
 * the constants below.
 */
#include "protocol/requests.h"

#include "platform/errors.h"

namespace zid {
namespace {

// The names the server's refusals give the fields.
constexpr std::string_view kYm = "单据年月", kNo = "单据号", kCond = "查询条件", kOp = "职员编码",
                           kType = "单据类型", kGoods = "商品编码", kKey = "导入关键字",
                           kDate = "日期", kOpName = "职员名称";

}  // namespace

// Fields are joined as they are, so a field containing a TAB would split into two on the reading
// side. An empty list gives an empty text.
std::string JoinRequest(std::initializer_list<std::string_view> fields) {
  std::string out;
  bool first = true;
  for (auto f : fields) {
    if (!first) out += '\t';
    out += f;
    first = false;
  }
  return out;
}

std::vector<std::string> SplitRequest(std::string_view text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t tab = text.find('\t', start);
    // Every TAB ends a field, so "a\t\tb" gives three fields with an empty middle one, and ""
    // gives one empty field.
    out.emplace_back(text.substr(start, tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  return out;
}

const std::string& RequestField(const std::vector<std::string>& fields, size_t i,
                                std::string_view what) {
  // Only absence is refused; a field that is present but empty is returned as it is.
  if (i >= fields.size()) throw Error("请求中缺少" + std::string(what));
  return fields[i];
}

std::string NavigationRequest::Text(CallProcCode code) const {
  // Only PriorBill and NextBill carry the bill number, so the condition is field 2 for them and
  // field 1 otherwise.
  return Steps(code) ? JoinRequest({ym, billNo, condition}) : JoinRequest({ym, condition});
}

NavigationRequest NavigationRequest::Parse(CallProcCode code, std::string_view text) {
  const auto f = SplitRequest(text);
  const bool steps = Steps(code);
  NavigationRequest r;
  r.ym = RequestField(f, 0, kYm);
  if (steps) r.billNo = RequestField(f, 1, kNo);
  r.condition = RequestField(f, steps ? 2 : 1, kCond);
  return r;
}

std::string DepartmentsRequest::Text() const {
  return JoinRequest({"0", op});
}

DepartmentsRequest DepartmentsRequest::Parse(std::string_view text) {
  // Field 0 is sent as "0" but never read; only the operator at field 1 is taken.
  return {RequestField(SplitRequest(text), 1, kOp)};
}

std::string StoreBillRequest::Text(CallProc2Code code) const {
  return code == CallProc2Code::ReplaceBill ? JoinRequest({ym, billNo, billType})
                                            : JoinRequest({ym, billType});
}

StoreBillRequest StoreBillRequest::Parse(CallProc2Code code, std::string_view text) {
  const auto f = SplitRequest(text);
  const bool replace = code == CallProc2Code::ReplaceBill;
  StoreBillRequest r;
  r.ym = RequestField(f, 0, kYm);
  if (replace) {
    r.billNo = RequestField(f, 1, kNo);
    // A replace must name its bill, so an empty number is refused like a missing one.
    if (r.billNo.empty()) throw Error("请求中缺少" + std::string(kNo));
  }
  r.billType = RequestField(f, replace ? 2 : 1, kType);
  return r;
}

std::string DeleteBillRequest::Text() const {
  return JoinRequest({ym, billNo});
}

DeleteBillRequest DeleteBillRequest::Parse(std::string_view text) {
  const auto f = SplitRequest(text);
  return {RequestField(f, 0, kYm), RequestField(f, 1, kNo)};
}

std::string LoadBillRequest::Text() const {
  return JoinRequest({ym, billNo, billType, op});
}

LoadBillRequest LoadBillRequest::Parse(std::string_view text) {
  const auto f = SplitRequest(text);
  return {RequestField(f, 0, kYm), RequestField(f, 1, kNo), RequestField(f, 2, kType),
          RequestField(f, 3, kOp)};
}

std::string RangeGoodsRequest::Text() const {
  return JoinRequest({goods, billType, op});
}

RangeGoodsRequest RangeGoodsRequest::Parse(std::string_view text) {
  const auto f = SplitRequest(text);
  RangeGoodsRequest r;
  r.goods = RequestField(f, 0, kGoods);
  // The type is read without a refusal and keeps its default when absent. The operator at field 2
  // still needs three fields.
  if (f.size() > 1) r.billType = f[1];
  r.op = RequestField(f, 2, kOp);
  return r;
}

std::string ExecuteBillRequest::Text() const {
  return JoinRequest({billType, ym, date, op, opName, billNo});
}

ExecuteBillRequest ExecuteBillRequest::Parse(std::string_view text) {
  const auto f = SplitRequest(text);
  return {RequestField(f, 0, kType), RequestField(f, 1, kYm),     RequestField(f, 2, kDate),
          RequestField(f, 3, kOp),   RequestField(f, 4, kOpName), RequestField(f, 5, kNo)};
}

std::string ImportRequest::Text() const {
  return JoinRequest({billType, key, op});
}

ImportRequest ImportRequest::Parse(std::string_view text) {
  const auto f = SplitRequest(text);
  ImportRequest r;
  // Field 0 is taken as it is, even when empty.
  if (!f.empty()) r.billType = f[0];
  r.key = RequestField(f, 1, kKey);
  r.op = RequestField(f, 2, kOp);
  return r;
}

}  // namespace zid
