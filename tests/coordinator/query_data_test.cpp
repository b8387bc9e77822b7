// QueryData and OpenRecordset: rows as packets, reads only, failures as messages.

#include <gtest/gtest.h>

#include "coordinator_fixture.h"
#include "platform/recordset.h"

namespace zid::test {
namespace {

class QueryDataTest : public CoordinatorTest {};
ZID_ON_BOTH_BACKENDS(QueryDataTest);

// Column types follow the table's declared types, not the values: f_jb is Integer, f_xsdj Float
// and f_spbz Memo, and f_spmc keeps its declared size of 60. Expressions are typed by their value,
// so count(*) is Integer and 1.5 is Float.
TEST_P(QueryDataTest, RowsKeepTheDeclaredFieldTypes) {
  const PacketPtr p = Query(
      "select f_spbm, f_spmc, f_jb, f_xsdj, f_spbz, count(*) n, 1.5 x from tbspda "
      "where f_spbm='01' group by f_spbm");
  ASSERT_EQ(p->RowCount(), 1u);
  const auto& f = p->Fields();
  EXPECT_EQ(f[0].type, FieldType::Text);
  EXPECT_EQ(f[1].type, FieldType::Text);
  EXPECT_EQ(f[1].size, 60);
  EXPECT_EQ(f[2].type, FieldType::Integer);
  EXPECT_EQ(f[3].type, FieldType::Float);
  EXPECT_EQ(f[4].type, FieldType::Memo);
  EXPECT_EQ(f[5].type, FieldType::Integer);
  EXPECT_EQ(f[6].type, FieldType::Float);
  EXPECT_EQ(p->AsText(0, 1), "食品");
}

TEST_P(QueryDataTest, ALongerTextWidensItsField) {
  // The literal has 20 CJK characters and the field comes back 40 wide, so the width grows past
  // the default to fit the text.
  const PacketPtr p = Query("select '一二三四五六七八九十一二三四五六七八九十' t");
  EXPECT_EQ(p->Fields()[0].size, 40);
}

TEST_P(QueryDataTest, StatementsThatChangeAnythingAreRefused) {
  const std::string count = Scalar("select count(*) from tbspda");
  const char* refused[] = {
      "delete from tbspda",
      "update tbspda set f_spmc='x'",
      "insert into tbSysMsg(f_Csmc,f_csz) values('x','y')",
      "drop table tbspda",
      "create table t(a)",
      "create temp table t(a)",
      "alter table tbspda add column x",
      "attach database 'other.db' as o",
      "pragma user_version=7",
      "begin",
      "select 1; delete from tbspda",
      "with d as (select 1) delete from tbspda",
      "replace into tbSysMsg(f_Csmc,f_csz) values('dqny','x')",
      "vacuum",
  };
  for (const char* sql : refused) {
    const std::string msg = QueryError(sql);
    EXPECT_FALSE(msg.empty()) << sql;
  }
  EXPECT_EQ(Scalar("select count(*) from tbspda"), count);
  EXPECT_EQ(Scalar("select f_csz from tbSysMsg where f_Csmc='dqny'"), "202401");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "other.db"));
  EXPECT_EQ(QueryError("delete from tbspda"), "只能执行查询语句，不能修改数据或表结构");
}

// Database errors pass through naming the missing column or month table. A whitespace-only
// statement gets the empty-statement message, not a parser error.
TEST_P(QueryDataTest, AFailingStatementReturnsTheDatabaseMessage) {
  EXPECT_NE(QueryError("select f_nothing from tbspda").find("f_nothing"), std::string::npos);
  EXPECT_NE(QueryError("select * from tb209912_spdj_zb").find("tb209912_spdj_zb"),
            std::string::npos);
  // PostgreSQL's guard refuses what does not start as a query before the server parses it.
  EXPECT_NE(QueryError("selec 1").find(Pick("syntax", "只能执行查询语句")), std::string::npos);
  EXPECT_EQ(QueryError("  "), "查询语句为空");
  // the connection is still usable after a failure
  EXPECT_EQ(Scalar("select 1"), "1");
}

// OpenRecordset returns a dispatch object in args[1] that casts to Recordset. The cursor starts on
// the first row in f_spbm order, and Value looks fields up regardless of case. On failure args[1]
// becomes an array that carries the messages.
TEST_P(QueryDataTest, OpenRecordsetHandsBackACursorOverTheRows) {
  std::vector<Variant> args{
      Variant("select f_spbm,f_spmc,f_mj,f_jb from tbspda where f_jb=1 order by f_spbm"),
      Variant()};
  ASSERT_TRUE(Call(dispid::OpenRecordset, args));
  auto rs = args[1].Dispatch().As<Recordset>();
  ASSERT_TRUE(rs);
  EXPECT_EQ(rs->RecordCount(), 5);
  EXPECT_EQ(rs->Value("F_SPBM").AsText(), "01");
  EXPECT_EQ(rs->Value("f_mj").AsInt(), 0);

  std::vector<Variant> bad{Variant("update tbspda set f_mj=1"), Variant()};
  EXPECT_FALSE(Call(dispid::OpenRecordset, bad));
  EXPECT_TRUE(bad[1].IsArray());
}

// A wrong argument count and an unknown dispid both throw instead of returning false.
TEST_P(QueryDataTest, WrongArgumentCountsRaise) {
  std::vector<Variant> none;
  EXPECT_THROW(Call(dispid::QueryData, none), Error);
  EXPECT_THROW(Call(12345, none), Error);
}

}  // namespace
}  // namespace zid::test
