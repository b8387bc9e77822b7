// The windows' SQL Server statements, as the coordinator rewrites and then runs them.

#include "coordinator/sql_dialect.h"

#include <gtest/gtest.h>

#include "coordinator_fixture.h"

namespace zid::test {
namespace {

using coord::RewriteDialect;

struct RewriteCase {
  const char* in;
  const char* out;
};

TEST(SqlDialect, RewritesTheSqlServerSubset) {
  const RewriteCase cases[] = {
      {"select top 5 a from t order by a", "select  a from t order by a limit 5"},
      {"Select distinct top 1000 a from t", "Select distinct  a from t limit 1000"},
      {"select TOP (3) a from t;", "select  a from t limit 3;"},
      // top in a subquery closes that subquery, not the statement
      {"select * from a left join (Select Top 1 x.* from x order by f) tm on 1=1 where b=1",
       "select * from a left join (Select  x.* from x order by f limit 1) tm on 1=1 where b=1"},
      {"select top 1 a from (select top 2 b from (select c from t) q) r",
       "select  a from (select  b from (select c from t) q limit 2) r limit 1"},
      // the limit goes before a comment that ends the text, however it ends
      {"select top 2 a from t -- note", "select  a from t limit 2 -- note"},
      {"select top 2 a from t /* note", "select  a from t limit 2 /* note"},
      // each select of a union keeps its own top; the order by stays the union's
      {"select top 1 a from t union all select top 2 b from u order by 1",
       "select * from (select  a from t limit 1) zid_top union all select * from (select  b "
       "from u limit 2) zid_top order by 1"},
      {"select isnull(a,0), ISNULL (b,'') from t", "select ifnull(a,0), ifnull (b,'') from t"},
      {"select 1 from t where f_spbm=left('0102',len(f_spbm))",
       "select 1 from t where f_spbm=zid_left('0102',len(f_spbm)) collate nocase"},
      {"select a from t left join u on t.x=u.x", "select a from t left join u on t.x=u.x"},
      {"select N'名称' from t", "select '名称' from t"},
      {"select a from t fetch first 10 rows only", "select a from t limit 10"},
      {"select a from t order by a offset 2 rows fetch next 3 rows only",
       "select a from t order by a limit 3 offset 2"},
      // LIKE: a class goes to our matcher; an escape character becomes a class
      {"select 1 from t where a like '0[12]%' and b not like N'x'",
       "select 1 from t where a regexp '0[12]%' and b not like 'x'"},
      {"select 1 from t where a like '5!%' escape '!'", "select 1 from t where a regexp '5[%]' "},
      {"select 1 from t where a like b", "select 1 from t where a regexp b"},
      // + of two texts joins them; texts compared with getdate() are dates
      {"select f_spbm+'-'+f_spmc, f_xsdj+1 from tbspda",
       "select (f_spbm||'-'||f_spmc) collate nocase, f_xsdj+1 from tbspda"},
      {"select 1 from t where f_qsrq <= getdate()",
       "select 1 from t where zid_todatetime(f_qsrq) <= getdate()"},
      // literals, quoted names and comments are left alone
      {"select 'top 5 isnull(' from t", "select 'top 5 isnull(' from t"},
      {"select [top] from t -- isnull(x", "select [top] from t -- isnull(x"},
      {"select 'it''s' a, \"left\" from t", "select 'it''s' a, \"left\" from t"},
      // a column called top is not the top clause
      {"select a, top from t", "select a, top from t"},
  };
  for (const auto& c : cases) EXPECT_EQ(RewriteDialect(c.in), c.out) << c.in;
}

TEST(SqlDialect, RewritesTheSqlServerSubsetForPostgres) {
  const RewriteCase cases[] = {
      {"select top 2 isnull(a,0) from t", "select  coalesce(a,0) from t limit 2"},
      {"select getdate(), GetDate ( ) from t",
       "select '2024-01-15 09:30:00', '2024-01-15 09:30:00' from t"},
      // one order at one token: the pattern's escape, then the select's limit
      {"select top 2 a from t where f_spmc Like N'%a\\_%'",
       "select  a from t where f_spmc ilike '%a\\_%' escape '' limit 2"},
      {"select 1 from t where a not like '0[^1]%'", "select 1 from t where a  !~* '^0[^1].*$'"},
      {"select 1 from t where a like b", "select 1 from t where a ~* zid.like_regex((b)::text)"},
      {"select left(a,len(a)) from t",
       "select zid.zid_left((a)::text,zid.len((a)::text))::zid.citext from t"},
      {"select [f_spbm] [名称], \"F_SPMC\" from [tbSpda]",
       "select \"f_spbm\" \"名称\", \"f_spmc\" from \"tbspda\""},
      {"select array[1]", "select array[1]"},
      {"select f_spbm+'-'+f_spmc from tbspda",
       "select (f_spbm||'-'||f_spmc)::zid.citext from tbspda"},
      {"select 1 from t where f_qsrq <= getdate()",
       "select 1 from t where zid.todatetime((f_qsrq)::text) <= '2024-01-15 09:30:00'"},
      // a comment ends at a carriage return as PostgreSQL ends it
      {"select top 1 a from t -- x\r, b", "select  a from t -- x\r, b limit 1"},
      {"select 'getdate() isnull(' from t", "select 'getdate() isnull(' from t"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(coord::RewriteDialectForPostgres(c.in, "2024-01-15 09:30:00"), c.out) << c.in;
}

// Each level's limit closes its own subquery, however deep the nesting goes (it once took
// time quadratic in the depth).
TEST(SqlDialect, DeeplyNestedTopsEachCloseTheirOwnSubquery) {
  constexpr int kLevels = 80000;
  std::string sql, expected;
  for (int i = 0; i < kLevels; ++i) {
    sql += "select top 1 * from (";
    expected += "select  * from (";
  }
  sql += "select 1";
  expected += "select 1";
  // The innermost parenthesis holds the plain select; the outermost limit ends the text.
  sql += std::string(kLevels, ')');
  expected += ")";
  for (int i = 1; i < kLevels; ++i) expected += " limit 1)";
  expected += " limit 1";
  EXPECT_EQ(RewriteDialect(sql), expected);
}

// Operands nested past any statement a person writes are typed as unknown, not followed
// to the end of the stack.
TEST(SqlDialect, DeeplyNestedOperandsEndInTime) {
  constexpr int kLevels = 200000;
  const std::string nested = "select 1 from t where " + std::string(kLevels, '(') + "f_spbm" +
                             std::string(kLevels, ')') + " <= getdate()";
  EXPECT_EQ(RewriteDialect(nested), nested);
  std::string calls;
  for (int i = 0; i < kLevels / 10; ++i) calls += "isnull(upper(";
  calls += "f_spbm";
  for (int i = 0; i < kLevels / 10; ++i) calls += "), 0)";
  EXPECT_NO_THROW(RewriteDialect("select " + calls + " + 'x' from t"));
  std::string signs;
  for (int i = 0; i < kLevels; ++i) signs += "- ";
  EXPECT_NO_THROW(RewriteDialect("select " + signs + "1 + 2 from t"));
}

class DialectOnDemo : public CoordinatorTest {};
ZID_ON_BOTH_BACKENDS(DialectOnDemo);

TEST_P(DialectOnDemo, TopInASubqueryPicksOneBarcodePerGoods) {
  // The goods lookup's record fetch: a top-1 subquery joined to the goods.
  const std::string code =
      Scalar("select min(f_spbm) from tbspda where f_mj=1 and f_spbm like '0101%'");
  const PacketPtr p = Query(
      "Select top 1 da.f_spbm,isnull(tm.f_sptm,'') f_sptm,isnull(tm.f_dwbl,1) f_dwbl from tbspda "
      "da "
      "left join (Select Top 1 a.* from tbsptm a where a.f_spbm ='" +
      code + "' and a.f_sptm<>''  order by f_Dwbl) tm on da.f_spbm=tm.f_spbm  where da.f_spbm ='" +
      code + "'");
  ASSERT_EQ(p->RowCount(), 1u);
  EXPECT_EQ(p->AsText(0, 2), "1");
  EXPECT_EQ(p->AsText(0, 1).size(), 13u);
}

TEST_P(DialectOnDemo, TextComparisonsIgnoreLetterCase) {
  const PacketPtr p =
      Query("Select f_csmc,f_Csz from tbSysMsg Where f_Csmc='DQNY' or f_Csmc='lxckkc' ");
  EXPECT_EQ(p->RowCount(), 2u);
  // A number beside a text column compares as numbers: bills 1 to 4 of the five.
  EXPECT_EQ(Scalar("select count(*) from tb202401_spdj_zb where f_djh<5"), "4");
  EXPECT_EQ(Scalar("select count(*) from tbspda where f_spmc Like '%薯片%' and f_spbm like '01%'"),
            Scalar("select count(*) from tbspda where f_spmc like '%薯片%'"));
}

TEST_P(DialectOnDemo, LeftAndLenFindTheLongestPrefix) {
  // Store-adjustable goods: the longest matching prefix row wins ("0103" says no).
  const std::string sql =
      "select f_zdjbz from tbmdzdjsp where left('01030001',len(f_spbm))=f_spbm and "
      "f_bmbm='0001' order by len(f_spbm) desc";
  EXPECT_EQ(Scalar(sql), "0");
  EXPECT_EQ(Scalar("select len('ab  '), left('限时限量',2), left(null,1)"), "2");
  EXPECT_EQ(Query("select left('限时限量',2)")->AsText(0, 0), "限时");
}

TEST_P(DialectOnDemo, CountsJoinsAndDistinctAsTheBatchEntrySendsThem) {
  const std::string all = Scalar("select count(*) from tbspda where f_mj=1");
  const PacketPtr p = Query(
      "select distinct s.f_spbm from tbspda s left join tbsptm t on(s.f_spbm=t.f_spbm) left join "
      "tbgysdz g on (s.f_spbm=g.f_spbm) where f_mj=1 ");
  EXPECT_EQ(std::to_string(p->RowCount()), all);
  EXPECT_EQ(Scalar("select count(*)  from tbdjbmflda where f_jb=1"), "4");
}

}  // namespace
}  // namespace zid::test
