#include "protocol/policy_macros.h"

#include <gtest/gtest.h>

#include "platform/errors.h"

namespace zid {
namespace {

TEST(SubstituteMacros, ReplacesEveryMacro) {
  const std::string sql =
      "select * from tb[djny]_spdj_zb where f_djh=[djh] and f_rq<=[currq] and f_czy=[userid]"
      " and f_ny in ([preny],[curny]) and f_rq2=[currq] [other]";
  EXPECT_EQ(SubstituteMacros(sql, "20080115", "0001", "00012", "200801"),
            "select * from tb200801_spdj_zb where f_djh='00012' and f_rq<='20080115' and "
            "f_czy='0001' and f_ny in ('200712','200801') and f_rq2='20080115' [other]");
  EXPECT_EQ(SubstituteMacros("[currq] [userid] [preny] [curny] tb[djny]_x [djh] [other]",
                             "20240115", "o'k", "0000000002", "202401"),
            "'20240115' 'o''k' '202312' '202401' tb202401_x '0000000002' [other]");
}

TEST(SubstituteMacros, ValuesCannotBreakOutOfTheirQuotes) {
  EXPECT_EQ(SubstituteMacros("f=[userid]", "", "x' or '1'='1", "", ""), "f='x'' or ''1''=''1'");
  // A value is not scanned again for macros.
  EXPECT_EQ(SubstituteMacros("[userid],[djh]", "", "[djh]", "7", ""), "'[djh]','7'");
  EXPECT_THROW(SubstituteMacros("tb[djny]_x", "20080115", "u", "1", "2008; drop"), ConvertError);
  // The year-month before a date that gives none is refused, not guessed.
  EXPECT_THROW(SubstituteMacros("[preny]", "2008", "u", "1", "200801"), ConvertError);
  // Macros a policy does not use need no valid values.
  EXPECT_EQ(SubstituteMacros("f=[djh]", "bad", "u", "1", "bad"), "f='1'");
}

}  // namespace
}  // namespace zid
