// The hostile strings as the search texts of the goods lookup, against the demo database:
// every statement finds exactly what the same search with the text bound as a parameter
// finds (so no text changes what a statement means), and a goods named by the text is found.

#include <gtest/gtest.h>

#include <algorithm>

#include "common/coor_gateway.h"
#include "coordinator/embedded_coordinator.h"
#include "coordinator/sqlite_db.h"
#include "lookup/goods_sql.h"
#include "platform/data_packet.h"
#include "support/hostile_strings.h"
#include "support/temp_dir.h"

namespace zid::test {
namespace {

class HostileLookupTest : public ::testing::Test {
 protected:
  HostileLookupTest() {
    SeedDemoDatabase(Db(), DemoOptions{60, "01", "20240115"});
    // One goods per hostile string, named and numbered by it.
    coord::SqliteDb db(Db());
    coord::Statement add =
        db.Prepare("insert into tbspda(f_spbm, f_sphh, f_spmc, f_jb, f_mj) values(?, ?, ?, 3, 1)");
    for (size_t i = 0; i < strings.size(); ++i)
      add.BindAll(Code(i), strings[i], "品" + strings[i]).Run();
    coor = OpenEmbeddedCoordinator(Db());
  }
  std::string Db() const { return (dir / "demo.db").string(); }
  static std::string Code(size_t i) { return "99" + std::to_string(100 + i); }

  // The first column of a statement sent as the lookup sends it; nullopt when refused.
  std::optional<std::vector<std::string>> Sent(const std::string& sql, std::string& refusal) {
    Variant data;
    if (!QueryData(*coor, sql, data)) {
      refusal = data.IsArray() && !data.Array().items.empty() ? data[0].AsText() : "?";
      return std::nullopt;
    }
    std::vector<std::string> out;
    for (size_t r = 0; r < data.Packet()->RowCount(); ++r)
      out.push_back(data.Packet()->AsText(r, 0));
    std::sort(out.begin(), out.end());
    return out;
  }
  // The same search with the text bound.
  std::vector<std::string> Bound(const std::string& sql, const std::string& text) {
    coord::SqliteDb db(Db(), coord::SqliteDb::Access::kReadOnly);
    coord::Statement s = db.Prepare(sql);
    s.Bind(1, text);
    std::vector<std::string> out;
    while (s.Step()) out.push_back(s.Text(0));
    std::sort(out.begin(), out.end());
    return out;
  }

  const std::vector<std::string> strings = HostileStrings();
  TempDir dir;
  ComPtr<ICoorDisp> coor;
};

TEST_F(HostileLookupTest, SearchTextsFindWhatTheBoundTextFinds) {
  // The bound search takes the whole pattern as its parameter, so that SQLite treats both
  // alike (a literal prefix pattern is searched as a range of the index's bytes).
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
      EXPECT_EQ(*found, Bound(search.bound, search.before + s + search.after)) << Shown(s) << "\n"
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
