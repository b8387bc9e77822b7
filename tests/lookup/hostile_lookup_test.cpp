// The hostile strings as the search texts of the goods lookup, against the demo database:
// every statement finds exactly what the same search with the text bound as a parameter
// finds (so no text changes what a statement means), and a goods named by the text is found.

#include <gtest/gtest.h>

#include "lookup/goods_sql.h"
#include "support/hostile_goods.h"

namespace zid::test {
namespace {

using HostileLookupTest = HostileGoodsTest;

TEST_F(HostileLookupTest, SearchTextsFindWhatTheBoundTextFinds) {
  // The bound search takes the whole pattern as its parameter, so that SQLite treats both
  // alike (a literal prefix pattern is searched as a range of the index's bytes). A text
  // with "[" holds a class for SQL Server: the coordinator's own matcher (REGEXP) reads it.
  const struct {
    std::string (*sql)(const std::string&);
    const char* bound;
    const char *before, *after;  // around the text in the bound pattern
  } searches[] = {
      {[](const std::string& s) { return GoodsByNameSql("SQLSERVER", s); },
       "select distinct f_spbm from tbspda where f_spmc like ?1", "%", "%"},
      {[](const std::string& s) { return GoodsByNumberSql("SQLSERVER", s, true); },
       "select distinct f_spbm from tbspda where f_mj=1 and f_sphh = ?1", "", ""},
      {[](const std::string& s) { return GoodsByNumberSql("SQLSERVER", s, false); },
       "select distinct f_spbm from tbspda where f_mj=1 and f_sphh like ?1", "", "%"},
      {[](const std::string& s) { return GoodsMinLevelSql(s); },
       "select min(f_jb) from tbspda where f_spbm like ?1", "", "%"},
      {[](const std::string& s) { return GoodsRecordSql("SQLSERVER", s); },
       "select f_spbm from tbspda where f_spbm = ?1", "", ""},
      {[](const std::string& s) { return GoodsChosenSql("SQLSERVER", s); },
       "select f_spbm from tbspda where f_spbm = ?1", "", ""},
  };
  for (size_t i = 0; i < strings.size(); ++i) {
    const std::string& s = strings[i];
    for (const auto& search : searches) {
      std::string refusal;
      const auto found = Sent(search.sql(s), refusal);
      if (s.find('\0') != std::string::npos) {
        EXPECT_EQ(refusal, "查询语句中不能含有空字符") << Shown(s);
        continue;
      }
      ASSERT_TRUE(found) << Shown(s) << ": " << refusal;
      EXPECT_EQ(*found, Bound(SqlServerLike(search.bound, s), search.before + s + search.after))
          << Shown(s) << "\n"
          << search.sql(s);
    }
    if (s.find('\0') == std::string::npos) {
      std::string refusal;
      const auto byName = Sent(GoodsByNameSql("SQLSERVER", s), refusal);
      EXPECT_TRUE(std::find(byName->begin(), byName->end(), Code(i)) != byName->end()) << Shown(s);
    }
  }
}

}  // namespace
}  // namespace zid::test
