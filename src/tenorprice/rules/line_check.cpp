/*
 * Checks department lines before a goods line is left, and builds the warning for a line whose
 * start date follows its end date.
 */
#include "tenorprice/rules/line_check.h"

#include "tenorprice/grid_columns.h"

namespace zid::rules {

std::string LineRefusal(const Cells& line, bool category) {
  if (line[dept::kStartTime].empty() || line[dept::kEndTime].empty())
    return "起始时间和结束时间都不能为空或不填！";
  // The price-mode cell is compared with the literal text "折扣率", so any other text refuses a
  // category line.
  if (category && line[dept::kPriceMode] != "折扣率")
    return "对商品大类定价，价格方式只能是折扣率方式！";
  return {};
}

std::string DateOrderWarning(const Cells& line, int lineNo) {
  // The dates are "YYYYMMDD" texts: text order is date order.
  if (line[dept::kStartDate] <= line[dept::kEndDate]) return {};
  return "第" + std::to_string(lineNo) + "行:" + line[dept::kCode] + " " + line[dept::kName] +
         "\r\n" + "起始日期大于结束日期！";
}

}  // namespace zid::rules
