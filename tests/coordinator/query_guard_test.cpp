// What a client statement may not do: call functions that reach outside the data, run
// without end, or return more than the server will hold.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "bill_fixture.h"
#include "coordinator/pg_db.h"
#include "coordinator_fixture.h"

namespace zid::test {
namespace {

using Clock = std::chrono::steady_clock;

// The recursive CTE has no stop condition, so count(*) never returns; only the time limit ends it.
constexpr const char* kEndless =
    "with recursive r(n) as (select 1 union all select n+1 from r) select count(*) from r";

// Tests declared on QueryGuardTest itself run on every backend it is instantiated for. The two
// subclasses below are each instantiated on one backend, for engine-specific cases.
class QueryGuardTest : public BillTest {
 protected:
  // Set upserts a server setting through the setup path, not the client query path. Key and value
  // are pasted between single quotes, so they must not contain a quote; these tests pass only
  // digits and key names.
  void Set(const std::string& key, const std::string& value) {
    ExecuteSetupSql(Db(), "insert into tbZidSetting(f_key, f_value) values('" + key + "', '" +
                              value +
                              "') on conflict(f_key) do update set f_value=excluded.f_value");
  }
};
ZID_ON_BOTH_BACKENDS(QueryGuardTest);

// What each engine offers an attacker differs: one suite for each.
class SqliteQueryGuardTest : public QueryGuardTest {};
INSTANTIATE_TEST_SUITE_P(Sqlite, SqliteQueryGuardTest, ::testing::Values(Backend::kSqlite),
                         BackendName);
class PostgresQueryGuardTest : public QueryGuardTest {};
INSTANTIATE_TEST_SUITE_P(Postgres, PostgresQueryGuardTest, ::testing::Values(Backend::kPostgres),
                         BackendName);

TEST_P(SqliteQueryGuardTest, FunctionsThatReachOutsideTheDataAreRefused) {
  const struct {
    const char* sql;
    const char* message;
  } cases[] = {
      // printed a memory address; the two-argument form installed any pointer
      {"select hex(fts3_tokenizer('simple'))", "查询中不能使用函数 fts3_tokenizer"},
      {"select fts3_tokenizer('simple', x'4141414141414141')", "查询中不能使用函数 fts3_tokenizer"},
      {"select load_extension('/tmp/x.so')", "查询中不能使用函数 load_extension"},
      {"select sqlite_version()", "查询中不能使用函数 sqlite_version"},
      {"select sqlite_compileoption_get(0)", "查询中不能使用函数 sqlite_compileoption_get"},
      {"select zeroblob(100)", "查询中不能使用函数 zeroblob"},
      {"select last_insert_rowid()", "查询中不能使用函数 last_insert_rowid"},
      {"select f_spbm from tbspda where f_spmc=FTS3_TOKENIZER('porter')",
       "查询中不能使用函数 fts3_tokenizer"},
      {"select * from dbstat", "只能执行查询语句，不能修改数据或表结构"},
      {"select * from pragma_table_info('tbspda')", "只能执行查询语句，不能修改数据或表结构"},
      {"select name from pragma_database_list", "只能执行查询语句，不能修改数据或表结构"},
  };
  for (const auto& c : cases) EXPECT_EQ(QueryError(c.sql), c.message) << c.sql;
}

// The worked values here fix behaviour the windows rely on. substr('限时限量', 2) has 3 characters and
// pads to 00003. 2024-01-31 plus a month rolls over February's 29 days to 2024-03-02. json 2 + abs
// 2 + round(1.4) 1 = 5. len('ab  ') is 2 because trailing spaces are not counted, and with instr 3
// that makes 5.
TEST_P(SqliteQueryGuardTest, OrdinaryFunctionsStillRun) {
  // What the windows and the administrators' policies use.
  EXPECT_EQ(Scalar("select printf('%05d', length(substr('限时限量', 2)))"), "00003");
  EXPECT_EQ(Scalar("select upper(trim('  ab ')) || lower('C') || replace('a-b', '-', '')"),
            "ABcab");
  EXPECT_EQ(Scalar("select date('2024-01-31', '+1 month') || strftime('%Y', '2024-05-06')"),
            "2024-03-022024");
  EXPECT_EQ(Scalar("select json_extract('{\"a\":[1,2]}', '$.a[1]') + abs(-2) + round(1.4)"), "5");
  EXPECT_EQ(Scalar("select group_concat(f_bmbm, ',') from (select f_bmbm from tbbmda "
                   "where f_bmbm like '000%' order by f_bmbm limit 2)"),
            "0000,0001");
  EXPECT_EQ(Scalar("select max(r) from (select row_number() over (order by f_bmbm) r from "
                   "tbbmda where f_bmbm like '100%')"),
            "4");
  EXPECT_EQ(Scalar("select (len('ab  ') + instr('abc', 'c')) || left('限时', 1) || "
                   "coalesce(nullif(1, 1), iif(1, 'y', 'n')) || typeof(getdate())"),
            "5限ytext");
}

// Even ExecuteSetupSql throws for the two-argument fts3_tokenizer, so no connection, client or
// setup, can install a tokenizer by pointer.
TEST_P(SqliteQueryGuardTest, EveryConnectionHasTheTokenizerSwitchedOff) {
  // Not even our own setup path can install a tokenizer by pointer.
  EXPECT_THROW(ExecuteSetupSql(Db(), "select fts3_tokenizer('simple', x'4141414141414141')"),
               Error);
}

// With query_seconds at 2, the endless query runs on its own thread. Then a read, GetCurDate and a
// bill store must all finish on the main thread while it is still running.
TEST_P(QueryGuardTest, AnEndlessQueryStopsAtTheTimeLimitWhileOtherCallsGoOn) {
  Set("query_seconds", "2");
  auto endless = std::async(std::launch::async, [&] {
    const std::string message = QueryError(kEndless);
    return std::make_pair(message, Clock::now());
  });
  // Let the query take its connection; the calls below must not wait for it.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(Scalar("select count(*) from tbbmda where f_bmbm='0001'"), "1");
  std::vector<Variant> date{Variant()};
  EXPECT_TRUE(Call(dispid::GetCurDate, date));
  const std::string number = StoreNew(BillArray("8001", {"01010001"}, {{"01010001", "0001"}}));
  EXPECT_FALSE(number.empty());
  const auto othersDone = Clock::now();

  // get() blocks until the time limit stops the endless query and QueryError returns its message.
  const auto [message, stopped] = endless.get();
  EXPECT_EQ(message, "查询超过 2 秒仍未完成，已中止，请缩小查询范围");
  // The other calls finished before the endless query was stopped, so none of them waited behind
  // it.
  EXPECT_LT(othersDone, stopped);
  EXPECT_EQ(Scalar("select 1"), "1");  // and the connection serves the next one
}

// LastBill splices the condition into its own statement. An endless subquery there is held to the
// same limit, here 1 second, with the same message as QueryData.
TEST_P(QueryGuardTest, TheTimeLimitHoldsForNavigationConditionsToo) {
  Set("query_seconds", "1");
  Variant request(std::string("202401\t f_djh in (") + kEndless + ")");
  EXPECT_FALSE(Proc(CallProcCode::LastBill, request));
  EXPECT_EQ(Messages(request), "查询超过 1 秒仍未完成，已中止，请缩小查询范围");
}

TEST_P(QueryGuardTest, AnOversizeResultIsRefusedBeforeItTakesTheMemory) {
  // Rows 1..n as column n (PostgreSQL takes no limit in a recursive query).
  const auto rows = [&](int n) {
    const std::string count = std::to_string(n);
    // rows(n) is a FROM item of n numbered rows: on SQLite a recursive CTE cut off by limit n, on
    // PostgreSQL generate_series(1, n). Pick gives the SQLite text first, so its empty second
    // argument drops the CTE prefix on PostgreSQL.
    return Pick("(with recursive r(n) as (select 1 union all select n+1 from r limit ", "") +
           (OnPostgres() ? "generate_series(1, " + count + ") as r(n)"
                         : count + ") select n from r) r");
  };
  // Five million rows took 1.5 GB and ended in an allocation failure.
  EXPECT_EQ(QueryError("select n, 'goods ' || n from " + rows(5000000)),
            "查询结果超过 1000000 行，请缩小查询范围");
  // With query_rows at 1000, 1001 rows are refused and exactly 1000 pass, so the limit is
  // inclusive.
  Set("query_rows", "1000");
  EXPECT_EQ(QueryError("select n from " + rows(1001)), "查询结果超过 1000 行，请缩小查询范围");
  EXPECT_EQ(Query("select n from " + rows(1000))->RowCount(), 1000u);
  // 900 rows of 200 characters come to about 180000 bytes, over the 100000-byte limit.
  Set("query_bytes", "100000");
  EXPECT_EQ(QueryError(std::string("select ") + Pick("printf('%.200c', 'x')", "repeat('x', 200)") +
                       " from " + rows(900)),
            "查询结果超过 100000 字节，请缩小查询范围");
  // 2097152 bytes is 2 MB, and the message states it that way. A single value of 5000000
  // characters exceeds it; on SQLite that is 1000 x's each replaced by 5000 y's.
  Set("query_bytes", "2097152");
  EXPECT_EQ(QueryError(Pick("select replace(printf('%.*c', 1000, 'x'), 'x', printf('%.*c', 5000, "
                            "'y'))",
                            "select repeat('y', 5000000)")),
            "查询结果超过 2 MB，请缩小查询范围");
}

// The password table is refused in any case of its name, and inside a subquery too. The message
// always names it in lowercase, and LastBill's condition is refused the same way.
TEST_P(QueryGuardTest, NoClientStatementReadsThePasswordHashes) {
  for (const char* sql : {"select * from tbZidPassword", "select f_hash from TBZIDPASSWORD",
                          "select count(*) from tbzyda where f_zybm in (select f_zybm from "
                          "tbZidPassword)"})
    EXPECT_EQ(QueryError(sql), "查询不能读取 tbzidpassword") << sql;
  Variant d("202401\t f_djh in (select f_hash from tbZidPassword) ");
  EXPECT_FALSE(Proc(CallProcCode::LastBill, d));
  EXPECT_EQ(Messages(d), "查询不能读取 tbzidpassword");
}

// The row limit binds client queries only. With query_rows at 2, LoadBill still returns all 4
// department lines of the stored bill.
TEST_P(QueryGuardTest, BillLoadsAreNotBounded) {
  std::vector<TestLine> lines;
  for (const char* dept : {"0001", "0002", "0003", "0004"}) lines.push_back({"01010001", dept});
  const std::string number = StoreNew(BillArray("8001", {"01010001"}, lines));
  Set("query_rows", "2");
  Variant d1("202401\t" + number + "\t3\t8001"), d2;
  ASSERT_TRUE(Proc2(CallProc2Code::LoadBill, d1, d2)) << Messages(d1);
  EXPECT_EQ(d2[bill::kDeptLineSlot].Packet()->RowCount(), 4u);
}

// Quoted and comment-split function names are caught. A pg_catalog qualifier is reported as a
// catalog read. $-quoting, E'...' and U&"..." are refused outright because the server reads their
// extent differently from the tokens. After all these cases, the final count shows the data
// unchanged.
TEST_P(PostgresQueryGuardTest, WhatReachesOutsideTheDataIsRefusedBeforeTheServerSeesIt) {
  const struct {
    const char* sql;
    const char* message;
  } cases[] = {
      {"select pg_read_file('/etc/passwd')", "查询中不能使用函数 pg_read_file"},
      {"select * from pg_ls_dir('.')", "查询中不能使用函数 pg_ls_dir"},
      {"select pg_sleep(100)", "查询中不能使用函数 pg_sleep"},
      {"select pg_catalog.pg_sleep (100)", "查询不能读取 pg_catalog"},
      {"select \"pg_sleep\"(100)", "查询中不能使用函数 pg_sleep"},
      {"select pg_sleep/**/(100)", "查询中不能使用函数 pg_sleep"},
      {"select lo_import('/etc/passwd')", "查询中不能使用函数 lo_import"},
      {"select lo_get(1)", "查询中不能使用函数 lo_get"},
      {"select * from dblink('host=x', 'select 1') as t(a int)", "查询中不能使用函数 dblink"},
      {"select set_config('statement_timeout', '0', true)", "查询中不能使用函数 set_config"},
      {"select current_setting('data_directory')", "查询中不能使用函数 current_setting"},
      {"select query_to_xml('delete from tbspda', true, true, '')",
       "查询中不能使用函数 query_to_xml"},
      {"select nextval('x')", "查询中不能使用函数 nextval"},
      {"select version()", "查询中不能使用函数 version"},
      {"select * from pg_authid", "查询不能读取 pg_authid"},
      {"select query from pg_stat_activity", "查询不能读取 pg_stat_activity"},
      {"select * from information_schema.tables", "查询不能读取 information_schema"},
      {"select * from \"pg_catalog\".\"pg_settings\"", "查询不能读取 pg_catalog"},
      {"select * from tbspda t(a) where pg_sleep(1) is null", "查询中不能使用函数 t"},
      // Forms whose extent the server reads otherwise: quoting by $, escapes, nested comments.
      {"select $$ ' $$, pg_sleep(100) -- '", "查询中不能使用以 $ 开头的符号"},
      {"select $x$ ' $x$", "查询中不能使用以 $ 开头的符号"},
      {"select e'\\'', pg_sleep(100) -- '", "查询中不能使用 E'...' 形式的文本"},
      {"select U&\"\\0070g_sleep\"(1)", "查询中不能使用 U&\"...\" 形式的名字"},
      {"select /* /* */ 'x */ , pg_sleep(100) -- ' */ 1", "查询中不能使用函数 pg_sleep"},
      {"select array[1][pg_sleep(1)]", "查询中不能使用函数 pg_sleep"},
      {"select 1 as x, f(2) as (a int)", "查询中不能使用函数 f"},
      // Statements that are no single read.
      {"set statement_timeout to 0", "只能执行查询语句，不能修改数据或表结构"},
      {"reset role", "只能执行查询语句，不能修改数据或表结构"},
      {"copy tbspda to '/tmp/x'", "只能执行查询语句，不能修改数据或表结构"},
      {"do $$ begin end $$", "只能执行查询语句，不能修改数据或表结构"},
      {"lock table tbspda", "只能执行查询语句，不能修改数据或表结构"},
      {"select 1; select 2", "一次只能执行一条查询语句"},
      {"select * into tbcopy from tbspda", "只能执行查询语句，不能修改数据或表结构"},
      {"with x as (delete from tbspda returning 1) select * from x",
       "只能执行查询语句，不能修改数据或表结构"},
      {"select f_spbm from tbspda for update", "只能执行查询语句，不能修改数据或表结构"},
  };
  for (const auto& c : cases) EXPECT_EQ(QueryError(c.sql), c.message) << c.sql;
  EXPECT_EQ(Scalar("select count(*) from tbspda where f_mj=1"), "60");
}

// The PostgreSQL counterparts of the SQLite checks, plus the compatibility functions len, left and
// isnull. round(2.345, 2) gives 2.35, and len again ignores trailing spaces: 2 + strpos 3 = 5.
TEST_P(PostgresQueryGuardTest, OrdinaryFunctionsAndTheWindowsOwnStillRun) {
  EXPECT_EQ(Scalar("select lpad(to_char(length(substr('限时限量', 2)), 'FM9'), 5, '0')"), "00003");
  EXPECT_EQ(Scalar("select upper(trim('  ab ')) || lower('C') || replace('a-b', '-', '')"),
            "ABcab");
  EXPECT_EQ(Scalar("select string_agg(f_bmbm, ',') from (select f_bmbm from tbbmda "
                   "where f_bmbm like '000%' order by f_bmbm limit 2) t"),
            "0000,0001");
  EXPECT_EQ(Scalar("select max(r) from (select row_number() over (order by f_bmbm) r from "
                   "tbbmda where f_bmbm like '100%') t"),
            "4");
  EXPECT_EQ(Scalar("select (len('ab  ') + strpos('abc', 'c')) || left('限时', 1) || "
                   "isnull(null, 'y') || round(f_xsdj * 0 + 2.345, 2) from tbspda where "
                   "f_spbm='01010001'"),
            "5限y2.35");
  EXPECT_EQ(Scalar("select count(*) from tbspda where f_spbm=left('01010001x', 8)"), "1");
  EXPECT_EQ(Scalar("select count(*) from tbspda where f_spmc like '%薯片%' and "
                   "f_spbm like '0101000_'"),
            "4");
  // A backslash in a pattern is no escape, as in SQL Server and SQLite.
  EXPECT_EQ(Scalar("select count(*) from tbspda where f_mj=1 and 'a\\b' like 'a\\b'"), "60");
}

// Both session_user and current_user are the reader, so no role switch can return to the owner.
// Each statement below must fail twice: directly on a reader connection through the database's own
// rights, and through QueryData's check.
TEST_P(PostgresQueryGuardTest, ClientStatementsRunOnAConnectionOfTheReaderThatOnlyReads) {
  // The session itself is the reader's: there is no owner to switch back to.
  EXPECT_EQ(Scalar("select session_user || ',' || current_user"), "zid_reader,zid_reader");
  // Should a statement get past the check, the database refuses on its own: the reader's
  // own connection, tried directly.
  coord::PgDb reader(Db(), coord::PgDb::AsReader{"zid_reader"});
  const char* refused[] = {
      "insert into tbSysMsg(f_Csmc, f_csz) values('x', 'y')",
      "update tbspda set f_spmc='x'",
      "create table zid.t(a int)",
      "create temporary table t(a int)",
      "select f_hash from tbZidPassword",
      "set role zid",
      "select set_config('role', 'zid', false)",
      "select pg_advisory_lock(1514751043, 1)",
      "select pg_advisory_xact_lock(1)",
      "select pg_try_advisory_lock(1)",
      "select pg_terminate_backend(pg_backend_pid())",
      "select pg_cancel_backend(pg_backend_pid())",
      "select query_to_xml('select 1', true, true, '')",
      "select table_to_xml('zid.tbspda', true, true, '')",
      "select ts_stat('select to_tsvector(''a'')')",
      "select lo_import('/etc/passwd')",
      "select lo_create(0)",
      "select pg_read_file('/etc/passwd')",
      "select pg_ls_dir('.')",
      "select pg_sleep(0)",
      "select pg_notify('x', 'y')",
      "select txid_current()",
      "select pg_current_xact_id()",
      "select nextval('zid.tbxsxljg_f_id_seq')",
      "select setval('zid.tbxsxljg_f_id_seq', 1)",
  };
  for (const char* sql : refused) {
    EXPECT_THROW(reader.Exec(sql), Error) << sql;
    // And through QueryData, where the check refuses them first.
    EXPECT_FALSE(QueryError(sql).empty()) << sql;
  }
  // What the reader is there for still works.
  reader.Exec("select count(*) from tbspda");
  EXPECT_EQ(Scalar("select f_csz from tbSysMsg where f_Csmc='dqny'"), "202401");
}

// In these statements the tokens and the server disagree on where text ends: after a comment
// closed by a carriage return, or after an escape string glued to @@. Each case must be refused
// with the message of the first forbidden thing the server would actually run.
TEST_P(PostgresQueryGuardTest, TheAttacksThatGotPastTheFirstCheckAreRefused) {
  const struct {
    const char* sql;
    const char* message;
  } cases[] = {
      // A comment ended by a carriage return: the server reads on after it.
      {"select 1 --\r, set_config('role', 'zid', true), query_to_xml('select f_hash from "
       "zid.tbzidpassword', true, true, '')",
       "查询中不能使用函数 set_config"},
      {"select 1 --\r, pg_advisory_lock(1514751043, 1)", "查询中不能使用函数 pg_advisory_lock"},
      {"select 1 --\r, pg_terminate_backend(pid) from zid.tbspda",
       "查询中不能使用函数 "
       "pg_terminate_backend"},
      {"select 1 --\r; select 2", "一次只能执行一条查询语句"},
      {"select 1 --\r from pg_authid", "查询不能读取 pg_authid"},
      {"select 1 --\r from zid.tbzidpassword", "查询不能读取 tbzidpassword"},
      // An escape string glued to an operator: its \' ends no literal for the server.
      {"select 'a' @@e'\\'' , pg_sleep(1), ''''", "查询中不能使用函数 pg_sleep"},
      {"select 'a' @@e'\\'' , (select f_hash from zid.tbzidpassword limit 1), ''''",
       "查询不能读取 tbzidpassword"},
      // The locking clause and INTO, spelt so that the tokens do not show them.
      {"select 1 --\r for update", "只能执行查询语句，不能修改数据或表结构"},
  };
  for (const auto& c : cases) EXPECT_EQ(QueryError(c.sql), c.message) << c.sql;
}

// The parser library and libpq run in one process. A multibyte text must work through both the
// check and a prepared statement. Bind numbers its parameters from 1, and length counts
// characters, so '限时限量' gives 4.
TEST_P(PostgresQueryGuardTest, ParsingAndTheDatabaseConnectionShareOneProcess) {
  // The parser library carries its own copies of functions libpq exports: both must still
  // work side by side, multibyte texts included.
  EXPECT_EQ(QueryError("select '限时限量' 名称, pg_sleep(0)"), "查询中不能使用函数 pg_sleep");
  EXPECT_EQ(Scalar("select '限时限量' || left('商品名称', 2)"), "限时限量商品");
  coord::PgDb db(Db());
  coord::Statement s = db.Prepare("select length(?)");
  s.Bind(1, std::string("限时限量"));
  ASSERT_TRUE(s.Step());
  EXPECT_EQ(s.Int(0), 4);
}

}  // namespace
}  // namespace zid::test
