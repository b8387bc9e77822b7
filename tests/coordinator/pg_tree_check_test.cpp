// The decisive check of client statements on PostgreSQL, on the server's own parse tree:
// what it lets through and what it refuses, with no database needed.

#include <gtest/gtest.h>

#include "coordinator/pg_json.h"
#include "coordinator/pg_tree_check.h"
#include "platform/errors.h"

namespace zid::test {
namespace {

// Refusal runs the parse-tree check with no database and turns its Error into the message text; an
// empty result means the statement passed. Only Error is caught, so any other exception escapes
// and fails the test.
std::string Refusal(const std::string& sql) {
  try {
    coord::CheckPostgresTree(sql);
    return "";
  } catch (const Error& e) {
    return e.what();
  }
}

TEST(PgTreeCheck, ReadsOfOurTablesPass) {
  // These cover the zid schema, plain and recursive CTEs, VALUES, and set operations. They also
  // include the SQL-standard forms extract, trim, position and substring, the zid.zid_left and len
  // functions, casts, and generate_series in FROM. The $$, E'' and U&'' quoting forms pass this
  // check too, although QueryData refuses them with their own messages before the tree is checked.
  for (const char* sql : {
           "select f_spbm, f_spmc from tbspda where f_spbm like '0101%' order by 1 limit 2",
           "select * from zid.tbspda t join tbbmda b on true",
           "with a as (select 1 n), b as (select n + 1 from a) select * from b",
           "with recursive r(n) as (select 1 union all select n + 1 from r where n < 3) "
           "select count(*) from r",
           "values (1, 'a'), (2, 'b')",
           "(select 1) union all (select 2) except select 3",
           "select extract(year from now()), trim(both ' ' from 'x'), position('a' in 'ba'), "
           "substring('abc' from 2 for 1), 'a' like 'b' escape '', 'a' similar to 'b'",
           "select zid.zid_left(f_spmc, 2), zid.len('ab'), len('a') from tbspda",
           "select cast(f_xsdj as numeric(12, 2))::text from tbspda",
           "select n from generate_series(1, 3) as g(n)",
           "select coalesce(max(f_djh), '0') from tb202401_spdj_zb where f_djh > '1'",
           "select 1 -- a comment without an end",
           "select '限时' || $$x$$ || E'\\'' || U&'\\0041'",
       })
    EXPECT_EQ(Refusal(sql), "") << sql;
}

// Functions are refused with or without a schema and when quoted. Reads of catalogs, of any schema
// but zid, of a three-part name, and of tbZidPassword in any case are refused too, with the name
// lowercased in the message. Data-changing CTEs, SELECT INTO, locking clauses, EXPLAIN, utility
// statements and more than one statement are refused as well.
TEST(PgTreeCheck, WhatIsNoPlainReadOfOurDataIsRefused) {
  const struct {
    const char* sql;
    const char* message;
  } cases[] = {
      {"select pg_sleep(1)", "查询中不能使用函数 pg_sleep"},
      {"select \"set_config\"('role', 'zid', true)", "查询中不能使用函数 set_config"},
      {"select pg_catalog.set_config('role', 'zid', true)",
       "查询中不能使用函数 pg_catalog.set_config"},
      {"select public.f()", "查询中不能使用函数 public.f"},
      {"select 1 from (select query_to_xml('select 1', true, true, '')) t",
       "查询中不能使用函数 query_to_xml"},
      {"select * from unnest(array[1]) u, lateral pg_ls_dir('.') d",
       "查询中不能使用函数 pg_ls_dir"},
      {"select (select count(*) from pg_catalog.pg_authid)", "查询不能读取 pg_catalog"},
      {"select * from pg_stat_activity", "查询不能读取 pg_stat_activity"},
      {"select * from information_schema.tables", "查询不能读取 information_schema"},
      {"select * from public.t", "查询不能读取 public"},
      {"select * from pricing.zid.tbspda", "查询不能读取 pricing"},
      {"select * from TBZIDPASSWORD", "查询不能读取 tbzidpassword"},
      {"select * from zid.\"tbZidPassword\"", "查询不能读取 tbzidpassword"},
      // A WITH name does not hide the relation the server reads inside it.
      {"with pg_authid as (select * from pg_authid) select * from pg_authid",
       "查询不能读取 pg_authid"},
      {"with x as (delete from tbspda returning 1) select * from x",
       "只能执行查询语句，不能修改数据或表结构"},
      {"with x as (insert into tbspda default values returning 1) select 1",
       "只能执行查询语句，不能修改数据或表结构"},
      {"select * into t from tbspda", "只能执行查询语句，不能修改数据或表结构"},
      {"select * from tbspda for share", "只能执行查询语句，不能修改数据或表结构"},
      {"select * from tbspda for update skip locked", "只能执行查询语句，不能修改数据或表结构"},
      {"explain select 1", "只能执行查询语句，不能修改数据或表结构"},
      {"table tbspda; select 1", "一次只能执行一条查询语句"},
      {"select 1;;select 2", "一次只能执行一条查询语句"},
      {"copy tbspda to stdout", "只能执行查询语句，不能修改数据或表结构"},
      {"set role zid", "只能执行查询语句，不能修改数据或表结构"},
      {"do $$ begin perform 1; end $$", "只能执行查询语句，不能修改数据或表结构"},
      {"", "查询语句为空"},
      {"select from where", "near \"where\": syntax error"},
      {"select (1", "incomplete input"},
  };
  // Each message is compared exactly, so rewording a refusal means updating these cases.
  for (const auto& c : cases) EXPECT_EQ(Refusal(c.sql), c.message) << c.sql;
}

// 3000 nested abs() calls must end in an Error rather than a stack overflow. Only a non-empty
// message is required, not its wording.
TEST(PgTreeCheck, ADeeplyNestedStatementIsRefusedNotRunOutOfStack) {
  std::string sql = "select ";
  for (int i = 0; i < 3000; ++i) sql += "abs(";
  sql += "1" + std::string(3000, ')');
  EXPECT_NE(Refusal(sql), "");
}

TEST(PgJson, ReadsTheParserOutputAndRefusesBrokenText) {
  const coord::JsonNode n =
      coord::ParseJson(R"({"a":[1,-2.5e3,true,null,"x\"\\\u00e9\ud83d\ude00"],"b":{}})");
  ASSERT_EQ(n.Find("a")->items.size(), 5u);
  EXPECT_EQ(n.Find("a")->items[1].text, "-2.5e3");
  EXPECT_EQ(n.Find("a")->items[4].text, "x\"\\é😀");
  EXPECT_EQ(n.Find("c"), nullptr);
  // These are, in order: empty input, an unclosed object, a trailing comma, a missing colon, an
  // unknown escape, data after the value, and a truncated literal. Each must throw.
  for (const char* bad : {"", "{", "[1,]", "{\"a\" 1}", "\"\\q\"", "[1] 2", "nul"})
    EXPECT_THROW(coord::ParseJson(bad), Error) << bad;
}

}  // namespace
}  // namespace zid::test
