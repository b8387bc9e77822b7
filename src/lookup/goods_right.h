#pragma once
// Employee goods rights: an employee with rights rows may handle only the goods whose code
// begins with one of his scheme-0 prefixes, or (other schemes) whose classification code in
// that scheme begins with one of his prefixes. TDreamClass::CheckGoodsRight answers it.

#include <string>
#include <string_view>

#include "lookup/dream_class.h"

namespace zid {

// The schemes of an employee's rights rows; none means unrestricted.
std::string GoodsRightSchemeSql(std::string_view employeeCode);
// A row when a scheme-0 prefix of the employee begins the goods code.
std::string GoodsPrefixRightSql(std::string_view goodsCode, std::string_view employeeCode);
// A row when the goods carries, in a scheme of the employee, a classification code that
// begins with one of his prefixes of that scheme.
std::string GoodsClassRightSql(std::string_view goodsCode, std::string_view employeeCode);

}  // namespace zid
