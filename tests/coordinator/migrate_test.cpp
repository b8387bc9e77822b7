// Moving an installation's SQLite file to PostgreSQL (zid-coordinator migrate).

#include "coordinator/migrate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "bill_fixture.h"
#include "churn.h"
#include "coordinator/served_coordinator.h"
#include "coordinator/sqlite_db.h"

namespace zid::test {
namespace {

// The source is the test's SQLite file; the target an empty database on the test cluster.
class MigrateTest : public BillTest {
 protected:
  void SetUp() override {
    if (TestClusterUrl().empty()) GTEST_SKIP() << "no PostgreSQL test cluster (ZID_TEST_PG)";
    BillTest::SetUp();
    target_ = std::make_unique<PgTestDatabase>();
  }

  // Every row of `table` as text, in an order of their own.
  static std::vector<std::string> Rows(ICoorDisp& coor, const std::string& table) {
    std::vector<Variant> args{Variant("select * from " + table), Variant()};
    EXPECT_TRUE(coor.Invoke(dispid::QueryData, std::span<Variant>(args)).AsBool())
        << table << ": " << Messages(args[1]);
    std::vector<std::string> rows;
    if (!args[1].IsPacket()) return rows;
    const DataPacket& p = *args[1].Packet();
    for (size_t r = 0; r < p.RowCount(); ++r) {
      std::string row;
      for (int f = 0; f < p.FieldCount(); ++f) row += p.AsText(r, f) + "\t";
      rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
  }

  std::unique_ptr<PgTestDatabase> target_;
};
INSTANTIATE_TEST_SUITE_P(FromSqlite, MigrateTest, ::testing::Values(Backend::kSqlite), BackendName);

TEST_P(MigrateTest, EveryTableArrivesAndTheServicesCarryOnThere) {
  // A second month, an executed bill among the demo's, a text the windows wrote.
  ASSERT_FALSE(StoreNew(churn::SlotBill(1), "202402").empty());
  ASSERT_TRUE(Execute("0000000002", "8002")) << lastMessage_;
  ExecuteSetupSql(
      Db(), "update tbspda set f_spmc='Tab\there ''引号'' \\ 反斜杠' where f_spbm='01010001'");
  coor_ = {};

  const MigrationResult moved = MigrateToPostgres(Db(), target_->Url(), false);
  EXPECT_GT(moved.rows, 1000);
  std::vector<std::string> tables;
  {
    coord::SqliteDb file(Db(), coord::SqliteDb::Access::kReadOnly);
    coord::Statement s = file.Prepare("select name from sqlite_master where type='table'");
    while (s.Step()) tables.push_back(s.Text(0));
  }
  EXPECT_EQ(moved.tables, static_cast<int>(tables.size()));
  EXPECT_NE(std::find(tables.begin(), tables.end(), "tb202402_spdj_lsdzb"), tables.end());
  ComPtr<ICoorDisp> file = OpenEmbeddedCoordinator(Db());
  ComPtr<ICoorDisp> pg = OpenCoordinator(target_->Url());
  for (const std::string& table : tables)
    if (table != "tbZidPassword") {
      EXPECT_EQ(Rows(*pg, table), Rows(*file, table)) << table;
    }
  // The password hashes, which no client statement reads, go too.
  for (const char* employee : {"8001", "8101"})
    EXPECT_EQ(ServedCoordinator(*pg)->PasswordHash(employee),
              ServedCoordinator(*file)->PasswordHash(employee));

  // Numbers and the execution order go on from the file's.
  coor_ = pg;
  const std::string next = StoreNew(BillArray("8001", {"01020001"}, {{"01020001", "0003"}}));
  EXPECT_EQ(next, "0000000006");
  ASSERT_TRUE(Execute(next)) << lastMessage_;
  EXPECT_EQ(Scalar("select f_djh from tbxsxljg order by f_id desc limit 1"), next);
}

TEST_P(MigrateTest, ATargetWithDataOrAValueItCannotHoldChangesNothing) {
  coor_ = {};
  MigrateToPostgres(Db(), target_->Url(), false);
  try {
    MigrateToPostgres(Db(), target_->Url(), false);
    ADD_FAILURE() << "a second migration was accepted";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("--replace"), std::string::npos) << e.what();
  }
  // SQLite keeps a price that is no number as text; PostgreSQL's column cannot hold it.
  ExecuteSetupSql(Db(),
                  "update tbspda set f_xsdj='abc' where f_spbm='01010001'; "
                  "delete from tb202401_spdj_zb");
  try {
    MigrateToPostgres(Db(), target_->Url(), true);
    ADD_FAILURE() << "a price that is no number was migrated";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("tbspda"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("f_xsdj：'abc' 不是数字"), std::string::npos) << e.what();
  }
  coor_ = OpenCoordinator(target_->Url());
  EXPECT_EQ(Scalar("select count(*) from tb202401_spdj_zb"), "5");
  EXPECT_EQ(Scalar("select f_xsdj from tbspda where f_spbm='01010001'"), "3.9");
}

TEST_P(MigrateTest, NamesFromTheFileThatAreNotOursAreRefusedBeforeAnythingIsWritten) {
  coor_ = {};
  // Whether the target holds anything of ours: a failed move must not even leave the schema.
  const auto untouched = [&] {
    coord::PgDb db(target_->Url());
    return db.StoredSchemaVersion() == 0 && !db.TableExists("tbspda");
  };
  const struct {
    const char* setup;
    const char* message;
  } cases[] = {
      {"create table \"tbspda; drop schema zid cascade; --\"(a)",
       "表 tbspda; drop schema zid cascade; -- 不是本系统的表，不能迁移"},
      {"alter table tbSysMsg add column \"f_x) from stdin; drop table zid.tbspda; --\" text",
       "表 tbSysMsg 的列 f_x) from stdin; drop table zid.tbspda; -- 不是本系统的列，不能迁移"},
      {"insert into tbZidMonth(f_ny) values('202401_spdj_zb; drop schema zid cascade; --')",
       "的 tbZidMonth 中的月份 '202401_spdj_zb; drop schema zid cascade; --' 不是年月，不能迁移"},
  };
  for (const auto& c : cases) {
    const std::string file = (dir_ / "hostile.db").string();
    std::filesystem::copy_file(Db(), file, std::filesystem::copy_options::overwrite_existing);
    ExecuteSetupSql(file, c.setup);
    try {
      MigrateToPostgres(file, target_->Url(), false);
      ADD_FAILURE() << c.setup << " was migrated";
    } catch (const Error& e) {
      EXPECT_TRUE(std::string(e.what()).ends_with(c.message)) << e.what();
    }
    EXPECT_TRUE(untouched()) << c.setup;
  }
  // A failure in the middle of the copy leaves no schema behind either.
  ExecuteSetupSql(Db(), "update tbspda set f_xsdj='abc' where f_spbm='01010001'");
  EXPECT_THROW(MigrateToPostgres(Db(), target_->Url(), false), Error);
  EXPECT_TRUE(untouched());
}

}  // namespace
}  // namespace zid::test
