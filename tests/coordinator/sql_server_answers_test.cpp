// SQL Server statements on the demo data, with the rows SQL Server gives for them (worked
// out by its rules: case-insensitive collation, "+" of texts, TOP per select, LIKE classes,
// texts compared with dates as dates), or the refusal that names what is not supported.
// Both engines must give the same: the next change to the rewriter cannot change an answer
// silently.

#include <gtest/gtest.h>

#include "coordinator_fixture.h"

namespace zid::test {
namespace {

struct Answer {
  const char* sql;
  std::vector<std::string> rows;  // fields joined by "|"
};

struct Refusal {
  const char* sql;
  const char* message;  // part of the text after "不支持的 SQL 写法："
};

const Answer kAnswers[] = {
    // TOP: a limit of its own select, before a comment that ends the text.
    {"select top 2 f_spbm from tbspda order by f_spbm -- first two goods", {"01", "0101"}},
    {"select top 2 f_spbm from tbspda order by f_spbm /* first two */", {"01", "0101"}},
    {"select count(*) from (select top 2 f_spbm from tbspda where f_spmc like '%薯片%') t", {"2"}},
    {"select top 1 f_spbm from tbspda where f_spbm like '0101%' order by f_spbm;", {"0101"}},
    {"select count(*) from (select top 1 f_spbm c from tbspda union all select top 2 f_bmbm "
     "from tbbmda) u",
     {"3"}},
    {"select top 1 f_spbm from tbspda where f_spbm='01' union select f_bmbm from tbbmda where "
     "f_bmbm in ('0000','0001') order by 1",
     {"0000", "0001", "01"}},
    {"select f_spbm from tbspda order by f_spbm offset 2 rows fetch next 2 rows only",
     {"01010001", "01010002"}},
    {"select count(*) from (select f_spbm from tbspda order by f_spbm offset 70 rows) t", {"8"}},
    // LIKE: SQL Server's classes, letter case ignored.
    {"select f_spbm from tbspda where f_spbm like '010[12]0001' order by f_spbm",
     {"01010001", "01020001"}},
    {"select count(*) from tbspda where f_spbm like '0[^1]%'", {"59"}},
    {"select count(*) from tbspda where f_spbm not like '0[2-5]%'", {"19"}},
    {"select f_spbm from tbspda where f_spmc like N'乐口[原]味%'", {"01010001"}},
    {"select f_csmc from tbSysMsg where f_csmc like 'DQ%'", {"dqny"}},
    {"select f_spbm from tbspda where f_spbm like '0101!%' escape '!'", {}},
    {"select f_spbm from tbspda where f_spbm like '0101000_' and f_spbm like '%1'", {"01010001"}},
    {"select count(*) from tbspda s where exists (select 1 from tbspda c where c.f_jb=2 and "
     "s.f_spbm like c.f_spbm + '%' and c.f_spbm like '0[1]0[1]')",
     {"6"}},
    // Text functions keep the column's case-insensitivity.
    {"select f_csmc from tbSysMsg where left(f_csmc,4)='DQNY'", {"dqny"}},
    {"select f_csmc from tbSysMsg where rtrim(f_csmc)='DQNY'", {"dqny"}},
    {"select f_csmc from tbSysMsg where upper(f_csmc) like 'dq%'", {"dqny"}},
    {"select f_csmc from tbSysMsg where isnull(f_csmc,'')='DQNY'", {"dqny"}},
    {"select charindex('B', 'abc'), replace('aBc', 'b', 'x'), right('abcdef', 2)", {"2|axc|ef"}},
    // "+" of texts joins them; of numbers adds them.
    {"select f_spbm+'-'+f_spmc from tbspda where f_spbm='01010001'", {"01010001-乐口原味薯片"}},
    {"select f_spbm from tbspda where f_spbm+'x'='0101X'", {"0101"}},
    {"select f_bzq+1, f_xsdj*2+1, f_bzq-f_bzq/5 from tbspda where f_spbm='01010001'",
     {"366|8.8|292"}},
    {"select space(3)+'x', 'a'+null", {"   x|"}},
    // Dates: a text compared with getdate() is read as a date.
    {"select count(*) from tbxsxljg where f_qsrq <= getdate()", {"4"}},
    {"select count(*) from tbTjdq where getdate() between f_qsrq and f_jsrq", {"2"}},
    {"select count(*) from tbTjdq where f_qsrq >= dateadd(day, -30, getdate())", {"5"}},
    {"select cast(getdate() as date), convert(varchar(8), getdate(), 112)",
     {"2024-01-15|20240115"}},
    {"select convert(varchar(10), dateadd(day, 20, '20240115'), 120), dateadd(month, 1, "
     "'20240131')",
     {"2024-02-04|2024-02-29 00:00:00"}},
    {"select year('20240115'), month(getdate()), day('2024-03-09'), datediff(day, "
     "'20240101', getdate()), datepart(weekday, '20240115')",
     {"2024|1|9|14|2"}},
    {"select datediff(month, '20231231', '20240101'), datediff(week, '20240113', "
     "'20240114'), datepart(week, '20240106')",
     {"1|1|1"}},
    {"select charindex('b', 'abcb', 3), str(1234567, 5), replicate('ab', 2), datepart(dy, "
     "'20240201'), datediff(hour, '20240115 23:59', '20240116 00:01')",
     {"4|*****|abab|32|1"}},
    {"select convert(varchar(10), '20240115', 112), convert(varchar(23), cast('2024-01-15 "
     "10:20:30' as datetime), 121), convert(varchar(10), cast('20240115' as datetime), 103)",
     {"20240115|2024-01-15 10:20:30.000|15/01/2024"}},
    // isnull takes its first argument's type; text functions read numbers as text.
    {"select isnull(t.f_xh, ''), isnull(t.f_sptm, 0) from tbspda s left join tbsptm t on "
     "t.f_spbm=s.f_spbm where s.f_spbm='01'",
     {"0|0"}},
    {"select len(f_bzq), left(f_xsdj, 2), str(123.45, 8, 1) from tbspda where "
     "f_spbm='01010001'",
     {"3|3.|   123.5"}},
    {"select cast(f_spbm as nvarchar), cast(f_bzq as varchar(10)), convert(int, '12') from "
     "tbspda where f_spbm='01010001'",
     {"01010001|365|12"}},
    // A text compared with a number is read as a number.
    {"select count(*) from tb202401_spdj_zb where f_djh<5", {"4"}},
    {"select count(*) from tb202401_spdj_zb where f_djh between 2 and 3", {"2"}},
    {"select count(*) from tb202401_spdj_zb where 3.5 > f_djh", {"3"}},
    // Names in brackets, on both engines.
    {"select [f_spbm] as [编码], da.[f_jb] from [tbspda] da where [f_spbm]='01'", {"01|1"}},
};

const Refusal kRefusals[] = {
    {"select top 10 percent f_spbm from tbspda", "TOP … PERCENT"},
    {"select f_spbm + 1 from tbspda", "f_spbm + 1"},
    {"select a + b from (select 1 a, 2 b) t", "a + b"},
    {"select f_spbm - 1 from tbspda", "f_spbm - 1"},
    {"select getdate() + 1", "getdate() + 1"},
    {"select f_spmc + '-' + f_bzq from tbspda", "f_spmc + '-' + f_bzq"},
    {"select datepart(fortnight, getdate())", "datepart 的日期部分“fortnight”"},
    {"select convert(varchar(10), getdate(), 999)", "CONVERT 的日期样式 999"},
    {"select cast(f_spbm as xml) from tbspda", "CAST 到类型 xml"},
    {"select f_spbm from tbspda where f_spbm like f_sphh escape '!'", "ESCAPE"},
    {"select isnull(f_bzq, 'none') from tbspda", "ISNULL 的替代值 'none'"},
};

std::vector<std::string> Rows(const DataPacket& p) {
  std::vector<std::string> out;
  for (size_t r = 0; r < p.RowCount(); ++r) {
    std::string row;
    for (int c = 0; c < p.FieldCount(); ++c) row += (c ? "|" : "") + p.AsText(r, c);
    out.push_back(row);
  }
  return out;
}

class SqlServerAnswers : public CoordinatorTest {};
ZID_ON_BOTH_BACKENDS(SqlServerAnswers);

TEST_P(SqlServerAnswers, EachStatementGivesSqlServersRows) {
  for (const Answer& a : kAnswers) EXPECT_EQ(Rows(*Query(a.sql)), a.rows) << a.sql;
}

// SQL Server fails a statement that compares a text that is no number with a number.
TEST_P(SqlServerAnswers, ATextThatIsNoNumberFailsAComparisonWithANumber) {
  const std::string message = QueryError("select count(*) from tbspda where f_spmc = 1");
  EXPECT_NE(message.find("转换为数字"), std::string::npos) << message;
}

TEST_P(SqlServerAnswers, WhatIsNotSupportedIsRefusedByName) {
  for (const Refusal& r : kRefusals) {
    const std::string message = QueryError(r.sql);
    EXPECT_NE(message.find(std::string("不支持的 SQL 写法：")), std::string::npos)
        << r.sql << " -> " << message;
    EXPECT_NE(message.find(r.message), std::string::npos) << r.sql << " -> " << message;
  }
}

}  // namespace
}  // namespace zid::test
