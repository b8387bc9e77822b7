// Opening database files: new, older, newer, foreign.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "coordinator/schema.h"
#include "coordinator/sqlite_db.h"
#include "coordinator_fixture.h"

namespace zid::test {
namespace {

int UserVersion(const std::string& path) {
  coord::SqliteDb db(path);
  return coord::SchemaVersion(db);
}

TEST(Schema, ANewFileGetsTheWholeSchema) {
  TempDir dir;
  const std::string path = (dir / "new.db").string();
  ComPtr<ICoorDisp> coor = OpenEmbeddedCoordinator(path);
  EXPECT_EQ(UserVersion(path), coord::kSchemaVersion);
  std::vector<Variant> args{Variant("select count(*) from tbxsxljg"), Variant()};
  EXPECT_TRUE(coor->Invoke(dispid::QueryData, args).AsBool());
}

TEST(Schema, AnOlderDatabaseIsUpgradedKeepingItsData) {
  TempDir dir;
  const std::string path = (dir / "old.db").string();
  {
    coord::SqliteDb db(path);
    coord::MigrateTo(db, 1);
    db.Exec("insert into tbSysMsg(f_Csmc,f_csz) values('dqny','202312')");
  }
  ASSERT_EQ(UserVersion(path), 1);
  ComPtr<ICoorDisp> coor = OpenEmbeddedCoordinator(path);
  EXPECT_EQ(UserVersion(path), coord::kSchemaVersion);
  std::vector<Variant> ym{Variant()};
  ASSERT_TRUE(coor->Invoke(dispid::GetCurYearMonth, ym).AsBool());
  EXPECT_EQ(ym[0].AsText(), "202312");
}

TEST(Schema, ANewerDatabaseIsRefused) {
  TempDir dir;
  const std::string path = (dir / "newer.db").string();
  OpenEmbeddedCoordinator(path);
  {
    coord::SqliteDb db(path);
    db.Exec("pragma user_version=" + std::to_string(coord::kSchemaVersion + 1));
  }
  try {
    OpenEmbeddedCoordinator(path);
    FAIL() << "opened";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("请使用新版程序打开"), std::string::npos) << e.what();
  }
}

TEST(Schema, FilesThatAreNotOursAreRefused) {
  TempDir dir;
  const std::string other = (dir / "other.db").string();
  {
    coord::SqliteDb db(other);
    db.Exec("create table t(a)");
  }
  EXPECT_THROW(OpenEmbeddedCoordinator(other), Error);
  const std::string text = (dir / "text.db").string();
  WriteBytes(text, "this is not a database file at all, just some text to fill a page");
  EXPECT_THROW(OpenEmbeddedCoordinator(text), Error);
  EXPECT_THROW(OpenEmbeddedCoordinator((dir / "no/such/folder/x.db").string()), Error);
}

TEST(Schema, MonthTablesAreMadeOnce) {
  TempDir dir;
  coord::SqliteDb db((dir / "m.db").string());
  coord::MigrateToCurrent(db);
  coord::EnsureMonthTables(db, "202402");
  coord::EnsureMonthTables(db, "202402");
  EXPECT_TRUE(db.TableExists("tb202402_spdj_zb"));
  EXPECT_TRUE(db.TableExists("tb202402_spdj_lsdzb"));
  EXPECT_TRUE(db.TableExists("tb202402_ckslyhj"));
  EXPECT_FALSE(db.TableExists("tb202403_spdj_zb"));
}

}  // namespace
}  // namespace zid::test
