// What a client statement may not do: call functions that reach outside the data, run
// without end, or return more than the server will hold.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "bill_fixture.h"
#include "coordinator_fixture.h"

namespace zid::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kEndless =
    "with recursive r(n) as (select 1 union all select n+1 from r) select count(*) from r";

class QueryGuardTest : public BillTest {
 protected:
  void Set(const std::string& key, const std::string& value) {
    ExecuteSetupSql(Db(), "insert or replace into tbZidSetting(f_key, f_value) values('" + key +
                              "', '" + value + "')");
  }
};

TEST_F(QueryGuardTest, FunctionsThatReachOutsideTheDataAreRefused) {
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

TEST_F(QueryGuardTest, OrdinaryFunctionsStillRun) {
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

TEST_F(QueryGuardTest, EveryConnectionHasTheTokenizerSwitchedOff) {
  // Not even our own setup path can install a tokenizer by pointer.
  EXPECT_THROW(ExecuteSetupSql(Db(), "select fts3_tokenizer('simple', x'4141414141414141')"),
               Error);
}

TEST_F(QueryGuardTest, AnEndlessQueryStopsAtTheTimeLimitWhileOtherCallsGoOn) {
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

  const auto [message, stopped] = endless.get();
  EXPECT_EQ(message, "查询超过 2 秒仍未完成，已中止，请缩小查询范围");
  EXPECT_LT(othersDone, stopped);
  EXPECT_EQ(Scalar("select 1"), "1");  // and the connection serves the next one
}

TEST_F(QueryGuardTest, TheTimeLimitHoldsForNavigationConditionsToo) {
  Set("query_seconds", "1");
  Variant request(std::string("202401\t f_djh in (") + kEndless + ")");
  EXPECT_FALSE(Proc(CallProcCode::LastBill, request));
  EXPECT_EQ(Messages(request), "查询超过 1 秒仍未完成，已中止，请缩小查询范围");
}

TEST_F(QueryGuardTest, AnOversizeResultIsRefusedBeforeItTakesTheMemory) {
  // Five million rows took 1.5 GB and ended in an allocation failure.
  EXPECT_EQ(QueryError("with recursive r(n) as (select 1 union all select n+1 from r "
                       "limit 5000000) select n, 'goods ' || n from r"),
            "查询结果超过 1000000 行，请缩小查询范围");
  Set("query_rows", "1000");
  EXPECT_EQ(QueryError("with recursive r(n) as (select 1 union all select n+1 from r "
                       "limit 1001) select n from r"),
            "查询结果超过 1000 行，请缩小查询范围");
  EXPECT_EQ(Query("with recursive r(n) as (select 1 union all select n+1 from r limit 1000) "
                  "select n from r")
                ->RowCount(),
            1000u);
  Set("query_bytes", "100000");
  EXPECT_EQ(QueryError("with recursive r(n) as (select 1 union all select n+1 from r "
                       "limit 900) select printf('%.200c', 'x') from r"),
            "查询结果超过 100000 字节，请缩小查询范围");
  // One value past the bound is stopped while SQLite makes it.
  Set("query_bytes", "2097152");
  EXPECT_EQ(QueryError("select replace(printf('%.*c', 1000, 'x'), 'x', printf('%.*c', 5000, "
                       "'y'))"),
            "查询结果超过 2 MB，请缩小查询范围");
}

TEST_F(QueryGuardTest, BillLoadsAreNotBounded) {
  std::vector<TestLine> lines;
  for (const char* dept : {"0001", "0002", "0003", "0004"}) lines.push_back({"01010001", dept});
  const std::string number = StoreNew(BillArray("8001", {"01010001"}, lines));
  Set("query_rows", "2");
  Variant d1("202401\t" + number + "\t3\t8001"), d2;
  ASSERT_TRUE(Proc2(CallProc2Code::LoadBill, d1, d2)) << Messages(d1);
  EXPECT_EQ(d2[bill::kDeptLineSlot].Packet()->RowCount(), 4u);
}

}  // namespace
}  // namespace zid::test
