/*
 * Builds the three rights queries and runs them in CheckGoodsRight: the employee's schemes first,
 * then either the prefix query or the classification query. Each step goes through the quiet Query
 * into ResultData_, which the next query replaces. A refused query or any exception reads as no
 * right.
 */
#include "lookup/goods_right.h"

#include "protocol/sql_text.h"

namespace zid {

std::string GoodsRightSchemeSql(std::string_view employeeCode) {
  return "Select f_id from tbZyfgsp where f_zybm=" + SqlQuoted(employeeCode);
}

std::string GoodsPrefixRightSql(std::string_view goodsCode, std::string_view employeeCode) {
  // left(code, len(f_spbm)) cuts the goods code to the stored prefix's length. Prefix "01" matches
  // goods "0103" but not "0201".
  return "Select 1 from tbZyfgsp where f_id=0 and f_zybm=" + SqlQuoted(employeeCode) +
         " and  f_spbm=left(" + SqlQuoted(goodsCode) + ",len(f_spbm))";
}

std::string GoodsClassRightSql(std::string_view goodsCode, std::string_view employeeCode) {
  return "select 1 from tbZyfgsp g,tbspfzfldz f where g.f_id=f.f_id and "
         "g.f_spbm=left(f.f_flbm,len(g.f_spbm)) and f_zybm=" +
         SqlQuoted(employeeCode) + " and f.f_spbm=" + SqlQuoted(goodsCode);
}

bool TDreamClass::CheckGoodsRight(std::string_view goodsCode, std::string_view employeeCode) {
  try {
    if (!Query(GoodsRightSchemeSql(employeeCode), true)) return false;
    if (ResultData_.IsEmpty()) return true;  // no rights rows: unrestricted
    // The first row decides the scheme.
    ResultData_.First();
    const bool byGoodsPrefix = ResultData_.Fields(0).AsString() == "0";
    if (!Query(byGoodsPrefix ? GoodsPrefixRightSql(goodsCode, employeeCode)
                             : GoodsClassRightSql(goodsCode, employeeCode),
               true)) {
      return false;
    }
    return !ResultData_.IsEmpty();
  } catch (...) {
    return false;
  }
}

}  // namespace zid
