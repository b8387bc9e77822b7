// The demo database: deterministic, any size, and holding what the window needs.

#include <gtest/gtest.h>

#include "coordinator_fixture.h"

namespace zid::test {
namespace {

// Seeds the demo database through CoordinatorTest's SetUp with 60 goods, category "01" and kToday,
// and reads it back through QueryData, so every check here sees the seed as the coordinator serves
// it on either backend.
class DemoSeederTest : public CoordinatorTest {
 protected:
  // The whole content of a few tables as text, for comparing two seeds.
  std::string Dump() {
    // Each field ends with "|", and only each table ends with a newline, so a difference anywhere
    // shows up as a difference in the whole text.
    std::string out;
    for (const char* table : {"tbspda", "tbsptm", "tbgysdz", "tbspkb", "tbspsx", "tbbmspjg",
                              "tbTjdq", "tbDjzxpdcl", "tb202401_ckslyhj"}) {
      // Rows are sorted by their first two columns so that the text does not depend on the order
      // in which either engine returns rows.
      const PacketPtr p = Query(std::string("select * from ") + table + " order by 1, 2");
      for (size_t r = 0; r < p->RowCount(); ++r)
        for (int f = 0; f < p->FieldCount(); ++f) out += p->AsText(r, f) + "|";
      out += "\n";
    }
    return out;
  }
};
ZID_ON_BOTH_BACKENDS(DemoSeederTest);

// Reopen drops the coordinator and re-seeds the file, or makes a new PostgreSQL database, with the
// same options that SetUp used, so the two dumps must match exactly.
TEST_P(DemoSeederTest, TheSameOptionsGiveTheSameDatabase) {
  const std::string first = Dump();
  Reopen(DemoOptions{60, "01", kToday});
  EXPECT_EQ(Dump(), first);
}

TEST_P(DemoSeederTest, GoodsHierarchyOfThreeLevels) {
  // The 60 in DemoOptions shows up as 60 rows with f_mj=1 and 60 rows at f_jb=3, and as 60
  // distinct f_sphh values further down.
  EXPECT_EQ(Scalar("select count(*) from tbspda where f_mj=1"), "60");
  EXPECT_EQ(Scalar("select count(*) from tbspda where f_jb=1 and f_mj=0"), "5");
  EXPECT_EQ(Scalar("select count(*) from tbspda where f_jb=3"), "60");
  // every goods lies under a level-2 category that lies under a level-1 one
  EXPECT_EQ(Scalar("select count(*) from tbspda g where f_jb=3 and not exists (select 1 from "
                   "tbspda c where c.f_jb=2 and g.f_spbm like c.f_spbm||'%')"),
            "0");
  EXPECT_EQ(Scalar("select count(distinct f_sphh) from tbspda where f_mj=1"), "60");
  // several units for some goods, none for weighed ones
  EXPECT_NE(Scalar("select count(*) from tbsptm where f_dwbl>1"), "0");
  // Some goods have no tbsptm row at all, which is the "none for weighed ones" case.
  EXPECT_NE(Scalar("select count(*) from tbspda s where f_mj=1 and not exists (select 1 from "
                   "tbsptm t where t.f_spbm=s.f_spbm)"),
            "0");
  EXPECT_NE(Scalar("select count(*) from tbspkb"), "0");
  EXPECT_NE(Scalar("select count(*) from tbspsx"), "0");
  // The goods count is the size option: with 500 the same query gives 500.
  Reopen(DemoOptions{500, "01", kToday});
  EXPECT_EQ(Scalar("select count(*) from tbspda where f_mj=1"), "500");
}

TEST_P(DemoSeederTest, DepartmentsCategoriesAndRights) {
  EXPECT_EQ(Scalar("select f_mj from tbdjbmflda where f_bmflbm='99'"), "0");
  EXPECT_EQ(Scalar("select f_jb from tbdjbmflda where f_bmflbm='99999'"), "2");
  // a top-level category that holds a department directly
  EXPECT_EQ(Scalar("select f_bmbm from tbdjbmfldz where f_bmflbm='01'"), "0901");
  // Employee 8009 has no tbzydjbm rows, which is the "no rights" operator that DeptRightsTest
  // uses.
  EXPECT_EQ(Scalar("select count(*) from tbzydjbm where f_zybm='8009'"), "0");
  EXPECT_EQ(Scalar("select f_id from tbZyfgsp where f_zybm='8002'"), "0");
  EXPECT_EQ(Scalar("select f_id from tbZyfgsp where f_zybm='8003'"), "1");
  EXPECT_EQ(Scalar("select count(*) from tbZyfgsp where f_zybm='8001'"), "0");
  EXPECT_EQ(Scalar("select f_dwlx from tbzyda where f_zybm='8101'"), "02");
}

TEST_P(DemoSeederTest, PoliciesTypesAndPeriods) {
  const PacketPtr p = Query("select f_cllx, f_djlx from tbDjzxpdcl order by f_xh");
  ASSERT_EQ(p->RowCount(), 2u);
  EXPECT_EQ(p->AsText(0, 0), "0");
  EXPECT_EQ(p->AsText(1, 0), "1");
  // The second policy's text holds the "[djh]" placeholder.
  EXPECT_NE(Scalar("select f_clnl from tbDjzxpdcl where f_xh=2").find("[djh]"), std::string::npos);
  EXPECT_EQ(Scalar("select count(*) from tbTjlxda where f_djlx=3"), "4");
  // The five periods split around 20240115, with four starting on or after it and one before it.
  EXPECT_EQ(Scalar("select count(*) from tbTjdq where f_qsrq>='20240115'"), "4");
  EXPECT_EQ(Scalar("select count(*) from tbTjdq where f_qsrq<'20240115'"), "1");
}

TEST_P(DemoSeederTest, BadOptionsAreRefused) {
  // A seven-character date, and a negative count with an empty date, both make the seeder throw
  // Error before anything is checked.
  EXPECT_THROW(SeedDemoDatabase((dir_ / "x.db").string(), DemoOptions{10, "01", "2024011"}), Error);
  EXPECT_THROW(SeedDemoDatabase((dir_ / "x.db").string(), DemoOptions{-1, "01", ""}), Error);
}

}  // namespace
}  // namespace zid::test
