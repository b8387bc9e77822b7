// Opening databases: new, older, newer, not ours; on both backends.

#include <gtest/gtest.h>

#include "coordinator/pg_db.h"
#include "coordinator/schema.h"
#include "coordinator/sqlite_db.h"
#include "coordinator_fixture.h"

namespace zid::test {
namespace {

// Each test runs once per backend on a fresh, empty database. For SQLite it is a file in a
// temporary folder, and for PostgreSQL it is a database made by PgTestDatabase.
class SchemaTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    // With no cluster URL the PostgreSQL run is skipped here, before pg_ is made, so the test body
    // never reaches Target().
    if (OnPostgres() && TestClusterUrl().empty())
      GTEST_SKIP() << "no PostgreSQL test cluster: ctest starts one (ZID_TEST_PG)";
    // pg_ is set only on PostgreSQL. Target() and Raw() read it only in that case.
    if (OnPostgres()) pg_ = std::make_unique<PgTestDatabase>();
  }
  bool OnPostgres() const { return GetParam() == Backend::kPostgres; }
  // An empty database.
  std::string Target() const { return OnPostgres() ? pg_->Url() : (dir_ / "new.db").string(); }
  // A plain connection to it, past the coordinator.
  std::unique_ptr<coord::Database> Raw() const {
    if (OnPostgres()) return std::make_unique<coord::PgDb>(Target());
    return std::make_unique<coord::SqliteDb>(Target());
  }
  // Each call opens a new raw connection, so it reads the version as stored, after whatever the
  // coordinator wrote.
  int Version() const { return coord::SchemaVersion(*Raw()); }

  TempDir dir_;
  std::unique_ptr<PgTestDatabase> pg_;
};
ZID_ON_BOTH_BACKENDS(SchemaTest);

TEST_P(SchemaTest, ANewDatabaseGetsTheWholeSchema) {
  // Opening the coordinator on an empty database builds the current schema. The query then shows
  // that tbxsxljg exists.
  ComPtr<ICoorDisp> coor = OpenCoordinator(Target());
  EXPECT_EQ(Version(), coord::kSchemaVersion);
  std::vector<Variant> args{Variant("select count(*) from tbxsxljg"), Variant()};
  EXPECT_TRUE(coor->Invoke(dispid::QueryData, args).AsBool());
}

TEST_P(SchemaTest, AnOlderDatabaseIsUpgradedKeepingItsData) {
  {
    auto db = Raw();
    // Stop at schema version 1 and store a year-month row that must survive the upgrade to the
    // current version.
    coord::MigrateTo(*db, 1);
    db->Exec("insert into tbSysMsg(f_Csmc,f_csz) values('dqny','202312')");
  }
  ASSERT_EQ(Version(), 1);
  ComPtr<ICoorDisp> coor = OpenCoordinator(Target());
  EXPECT_EQ(Version(), coord::kSchemaVersion);
  std::vector<Variant> ym{Variant()};
  ASSERT_TRUE(coor->Invoke(dispid::GetCurYearMonth, ym).AsBool());
  EXPECT_EQ(ym[0].AsText(), "202312");
}

TEST_P(SchemaTest, ANewerDatabaseIsRefused) {
  // The first open creates the current schema. Marking one version above it makes the database
  // look as if a newer program wrote it.
  OpenCoordinator(Target());
  Raw()->MarkSchema(coord::kSchemaVersion + 1);
  try {
    OpenCoordinator(Target());
    FAIL() << "opened";
  } catch (const Error& e) {
    // The refusal must tell the user to open the database with a newer program.
    EXPECT_NE(std::string(e.what()).find("请使用新版程序打开"), std::string::npos) << e.what();
  }
}

TEST_P(SchemaTest, DatabasesThatAreNotOursAreRefused) {
  // On PostgreSQL, refuse a zid schema that holds foreign tables and a database that does not
  // exist. On SQLite, refuse a file with foreign tables, a file that is not SQLite, and a path in
  // a missing folder.
  if (OnPostgres()) {
    // Our schema's name taken by tables of another program.
    Raw()->Exec("create schema zid; create table zid.t(a int)");
    EXPECT_THROW(OpenCoordinator(Target()), Error);
    EXPECT_THROW(OpenCoordinator(UrlWithDatabase(Target(), "zid_no_such_database")), Error);
    return;
  }
  const std::string other = (dir_ / "other.db").string();
  {
    coord::SqliteDb db(other);
    db.Exec("create table t(a)");
  }
  EXPECT_THROW(OpenCoordinator(other), Error);
  const std::string text = (dir_ / "text.db").string();
  WriteBytes(text, "this is not a database file at all, just some text to fill a page");
  EXPECT_THROW(OpenCoordinator(text), Error);
  EXPECT_THROW(OpenCoordinator((dir_ / "no/such/folder/x.db").string()), Error);
}

TEST_P(SchemaTest, MonthTablesAreMadeOnce) {
  auto db = Raw();
  coord::MigrateToCurrent(*db);
  // The second call for the same month must not fail. Tables are made only for the month given, so
  // 202403 stays absent.
  coord::EnsureMonthTables(*db, "202402");
  coord::EnsureMonthTables(*db, "202402");
  EXPECT_TRUE(db->TableExists("tb202402_spdj_zb"));
  EXPECT_TRUE(db->TableExists("tb202402_spdj_lsdzb"));
  EXPECT_TRUE(db->TableExists("tb202402_ckslyhj"));
  EXPECT_FALSE(db->TableExists("tb202403_spdj_zb"));
}

}  // namespace
}  // namespace zid::test
