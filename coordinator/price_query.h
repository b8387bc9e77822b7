#pragma once
// The price in effect for a goods in a department at a moment: the department's normal sale
// price, or the limited price of the executed line that covers the moment. Lines for a goods
// category or a pricing-department category cover their members; the most specific line
// wins, and among equally specific ones the latest executed. A time window whose end lies
// before its start runs past midnight into the next day.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "coordinator/database.h"

namespace zid::coord {

struct PriceInEffect {
  std::string goods, goodsName, dept, deptName;
  double salePrice = 0;  // the normal sale price
  bool limited = false;  // an executed line covers the moment; the fields below are its own
  int mode = 0;          // 0 fixed limited price, 1 discount rate in percent
  double limitValue = 0;
  double price = 0;  // what the customer pays: salePrice or the limited price
  std::string from, to, start, end;
  double totalLimit = 0, customerLimit = 0, periodLimit = 0;
  int cardCount = 0, negativeStock = 0;
  std::string lineGoods, lineDept, billYm, billNo;  // where the line comes from
};

class PriceQuery {
 public:
  // Opens the database file or URL for reading (it must exist and be ours).
  explicit PriceQuery(const std::string& target);

  // `date` "YYYYMMDD", `time` "HHMM". Raises Error for an unknown goods or department or a
  // malformed moment.
  PriceInEffect At(const std::string& goods, const std::string& dept, const std::string& date,
                   const std::string& time);

 private:
  std::unique_ptr<Database> db_;
  Statement goods_, dept_, deptPrice_, lines_;
  std::set<std::string> goodsCategories_;
  std::map<std::string, std::vector<std::string>> deptCategories_;  // most specific first
};

}  // namespace zid::coord
