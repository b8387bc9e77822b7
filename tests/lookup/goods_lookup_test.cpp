// The goods lookup against a scripted coordinator: which statements go out for which
// dialect, what typed quotes become, the messages, and the stock order.

#include <gtest/gtest.h>

#include <algorithm>

#include "lookup/goods_right.h"
#include "lookup/goods_sql.h"
#include "lookup_fixture.h"

namespace zid::test {
namespace {

// Inspects what the scripted coordinator was asked, in order, across the whole test.
class GoodsLookupTest : public LookupFixture {
 protected:
  // Only QueryData calls count, so the parameter reads are included along with the goods queries.
  std::vector<std::string> Statements() {
    std::vector<std::string> sql;
    for (const auto& call : coor->Calls()) {
      if (call.dispId == dispid::QueryData) sql.push_back(call.args[0].AsText());
    }
    return sql;
  }
  // The match is on the exact text: a statement that differs by one character is not found.
  bool Sent(const std::string& sql) {
    const auto all = Statements();
    return std::find(all.begin(), all.end(), sql) != all.end();
  }
};

TEST_F(GoodsLookupTest, Db2GetsItsOwnStatementsAndUnknownDialectsTheSqlServerOnes) {
  const struct {
    std::string dialect;
    std::string statementsOf;
  } cases[] = {
      {"SQLSERVER", "SQLSERVER"}, {"DB2", "DB2"}, {"ORACLE", "SQLSERVER"}, {"", "SQLSERVER"}};
  // Each dialect gets a new lookup object because the dialect is asked for when the object is
  // created. An unknown or empty dialect must produce the SQL Server statements.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dialect);
    dialect = c.dialect;
    dream.reset();
    // Answering the name search with the single leaf 0102 makes it taken at once, so its record
    // statement goes out too.
    answers[GoodsByNameSql(c.statementsOf, "奶")] = GoodsPacket({{"0102", "牛奶"}});
    Lookup(kGoodsByName, "奶");
    // The number lookup gets no answer, so both the exact and the prefix statements go out.
    Lookup(kGoodsByNumber, "692");
    EXPECT_TRUE(Sent(GoodsByNameSql(c.statementsOf, "奶")));
    EXPECT_TRUE(Sent(GoodsRecordSql(c.statementsOf, "0102")));
    EXPECT_TRUE(Sent(GoodsByNumberSql(c.statementsOf, "692", true)));
    EXPECT_TRUE(Sent(GoodsByNumberSql(c.statementsOf, "692", false)));
  }
  EXPECT_NE(GoodsByNameSql("DB2", "x"), GoodsByNameSql("SQLSERVER", "x"));
  // DB2 caps the name search at 1000 rows.
  EXPECT_TRUE(GoodsByNameSql("DB2", "x").ends_with(" fetch first 1000 row only"));
}

TEST_F(GoodsLookupTest, TypedQuotesStayInsideTheirLiterals) {
  // The typed text ends a literal and adds a condition, so every builder must double its quotes.
  const std::string typed = "x' or f_spbm<>'";
  const std::string doubled = "x'' or f_spbm<>''";
  const std::string statements[] = {
      GoodsByNameSql("SQLSERVER", typed),
      GoodsByNameSql("DB2", typed),
      GoodsByNumberSql("SQLSERVER", typed, true),
      GoodsByNumberSql("DB2", typed, false),
      GoodsMinLevelSql(typed),
      GoodsLevelSql(2, typed),
      GoodsRecordSql("SQLSERVER", typed),
      GoodsRecordSql("DB2", typed),
      GoodsChosenSql("SQLSERVER", typed),
      GoodsChosenSql("DB2", typed),
      GoodsStockSql("202612", typed),
      GoodsRightSchemeSql(typed),
      GoodsPrefixRightSql(typed, typed),
      GoodsClassRightSql(typed, typed),
  };
  for (const std::string& sql : statements) {
    EXPECT_NE(sql.find(doubled), std::string::npos) << sql;
    // Outside the literals only the statement's own quotes remain: an even count.
    EXPECT_EQ(std::count(sql.begin(), sql.end(), '\'') % 2, 0) << sql;
  }
  // The real lookup sends the statement built from the raw text, and the doubled form appears
  // inside the pattern.
  Lookup(kGoodsByName, "O'Neil");
  EXPECT_TRUE(Sent(GoodsByNameSql("SQLSERVER", "O'Neil")));
  EXPECT_NE(Statements().back().find("Like '%O''Neil%'"), std::string::npos);
}

TEST_F(GoodsLookupTest, MissingCurrentYearMonthStopsWithAMessageAndAClearedResult) {
  // These parameters have no dqny.
  params = ParamPacket({{"lxckkc", "1"}});
  // A value left over from earlier must be cleared by the failed lookup.
  result.f_spbm = "left over";
  Lookup(kGoodsByName, "奶");
  EXPECT_EQ(ui.ShownTexts(), std::vector<std::string>{"没有可利用的系统当前年月！"});
  EXPECT_EQ(ui.Shown()[0].caption, "错误");
  EXPECT_EQ(ui.Shown()[0].icon, MsgIcon::Error);
  EXPECT_EQ(ui.Shown()[0].owner, form.Handle());
  EXPECT_EQ(Statements().size(), 1u) << "no goods query";
  EXPECT_TRUE(result.f_spbm.empty());
  EXPECT_FALSE(Dream().ListVisible());
}

TEST_F(GoodsLookupTest, EmptySearchTextEndsCodeAndNumberLookupsButListsAllNames) {
  // Empty code and number texts stop after the parameter read, one read per lookup. An empty name
  // text still searches every name.
  Lookup(kGoodsByCode, "");
  Lookup(kGoodsByNumber, "");
  EXPECT_EQ(Statements().size(), 2u) << "only the parameter reads";
  EXPECT_EQ(List().Parent(), panel) << "the list was still given its parent";
  Lookup(kGoodsByName, "");
  EXPECT_TRUE(Sent(GoodsByNameSql("SQLSERVER", "")));
  EXPECT_TRUE(ui.Shown().empty());
}

TEST_F(GoodsLookupTest, CodeLookupStopsQuietlyOnNoMatchAndLoudlyOnLevelZero) {
  // A one-row answer with no value in m_jb counts as no match: no message and no list.
  PacketBuilder none({{"m_jb", FieldType::Integer}});
  none.AddRow();
  answers[GoodsMinLevelSql("99")] = none.Build();
  Lookup(kGoodsByCode, "99");
  EXPECT_TRUE(ui.Shown().empty());
  EXPECT_FALSE(Dream().ListVisible());

  // A minimum level of 0 is an error and shows a message.
  PacketBuilder zero({{"m_jb", FieldType::Integer}});
  zero.AddRow();
  zero.SetInt(0, 0);
  answers[GoodsMinLevelSql("0")] = zero.Build();
  Lookup(kGoodsByCode, "0");
  EXPECT_EQ(ui.ShownTexts(), std::vector<std::string>{"按编码联想时，取最小级别是为0！"});
  EXPECT_EQ(Dream().Level(), 0) << "the next lookup starts afresh";

  // After that failure a name lookup at top 300 still opens, moved up to 400 - 150 = 250.
  answers[GoodsByNameSql("SQLSERVER", "奶")] = GoodsPacket({{"01", "奶类", 0}, {"0102", "牛奶"}});
  Lookup(kGoodsByName, "奶", 10, 300);
  EXPECT_TRUE(Dream().ListVisible());
  EXPECT_EQ(List().Top(), 250) << "prepared and placed";
}

TEST_F(GoodsLookupTest, ServerRefusalIsShownAndNothingListed) {
  // The server's own message is shown unchanged.
  failing[GoodsByNameSql("SQLSERVER", "奶")] = "对象名 'tbspda' 无效。";
  Lookup(kGoodsByName, "奶");
  EXPECT_EQ(ui.ShownTexts(), std::vector<std::string>{"对象名 'tbspda' 无效。"});
  EXPECT_FALSE(Dream().ListVisible());
  EXPECT_TRUE(result.f_spbm.empty());
}

TEST_F(GoodsLookupTest, StockSwitchOrdersLeavesByDescendingStock) {
  // The stock switch is on, for month 202611.
  params = ParamPacket({{"dqny", "202611"}, {"lxckkc", "1"}});
  answers[GoodsByNameSql("SQLSERVER", "品")] = GoodsPacket(
      {{"A", "品A"}, {"N", "品类", 0}, {"B", "品B"}, {"C", "品C"}, {"D", "品D"}, {"E", "品E"}});
  const auto stock = [](double qty) {
    PacketBuilder b({{"f_sl", FieldType::Float}});
    b.AddRow();
    b.SetFloat(0, qty);
    return b.Build();
  };
  answers[GoodsStockSql("202611", "A")] = stock(5);
  answers[GoodsStockSql("202611", "B")] = stock(7.456);
  failing[GoodsStockSql("202611", "C")] = "对象名 'tb202611_ckslyhj' 无效。";
  answers[GoodsStockSql("202611", "D")] = stock(5);
  answers[GoodsStockSql("202611", "E")] = stock(0.004);
  Lookup(kGoodsByName, "品");
  // Equal stock keeps the result order; a later leaf above 0 passes the node.
  EXPECT_EQ(Codes(), (std::vector<std::string>{"B", "A", "D", "N", "C", "E"}));
  // 7.456 shows as 7.46 and 0.004 as 0.00. E stays behind N and C, as the expected order has it.
  EXPECT_EQ(Column(5), (std::vector<std::string>{"7.46", "5.00", "5.00", "0.00", "0.00", "0.00"}));
  EXPECT_TRUE(ui.Shown().empty()) << "a failed stock query is stock 0, not a message";
  // The raw quantity comes back unrounded, and a failed query gives 0.
  EXPECT_EQ(Dream().GoodsStockQty("202611", "B"), 7.456);
  EXPECT_EQ(Dream().GoodsStockQty("202611", "C"), 0);
}

}  // namespace
}  // namespace zid::test
