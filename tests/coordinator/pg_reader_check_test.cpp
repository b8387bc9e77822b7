// A server on PostgreSQL starts only when its reader role may do no more than read our
// tables: the role set-up of docs/server.md passes, each way of giving it more is named.

#include <gtest/gtest.h>

#include <unistd.h>

#include "coordinator/pg_db.h"
#include "coordinator/pg_reader_check.h"
#include "coordinator_fixture.h"

namespace zid::test {
namespace {

class PgReaderCheckTest : public CoordinatorTest {
 protected:
  // The cluster's superuser on this test's database.
  std::string AdminUrl() const {
    std::string url = Db();
    url.replace(url.find("user=zid"), 8, "user=postgres");
    return url;
  }
  std::string Fault(const std::string& reader) {
    try {
      coord::CheckPostgresReader(Db(), reader);
      return "";
    } catch (const Error& e) {
      return e.what();
    }
  }
};
INSTANTIATE_TEST_SUITE_P(Postgres, PgReaderCheckTest, ::testing::Values(Backend::kPostgres),
                         BackendName);

TEST_P(PgReaderCheckTest, TheDocumentedSetUpPassesAndEveryExtraRightIsNamed) {
  EXPECT_EQ(Fault("zid_reader"), "");
  EXPECT_EQ(Fault("nobody_here"),
            "PostgreSQL 的只读角色 nobody_here 不存在，请按 docs/server.md 创建它");

  coord::PgDb admin(AdminUrl());
  const std::string role = "zid_bad_" + std::to_string(::getpid());
  admin.Exec("drop role if exists " + role);
  // A member of the owner gets what the owner has: its functions, temporary tables, the
  // database's ownership.
  admin.Exec("create role " + role + " login createrole in role zid, pg_read_all_data");
  admin.Exec("grant execute on function pg_catalog.set_config(text, text, boolean) to " + role);
  admin.Exec("create table public." + role + "(a int); alter table public." + role + " owner to " +
             role);
  const std::string fault = Fault(role);
  admin.Exec("drop owned by " + role + "; drop role " + role);
  EXPECT_EQ(fault, "PostgreSQL 的只读角色 " + role +
                       " 权限过大：能创建角色（CREATEROLE）；是数据库的属主角色或其成员；"
                       "是预定义角色 pg_database_owner, pg_read_all_data 的成员；能读取 "
                       "tbzidpassword；能执行函数 nextval, pg_advisory_xact_lock, set_config, "
                       "setval；能建临时表；拥有数据库对象。服务器不启动；请按 "
                       "docs/server.md 设置角色和权限");
}

}  // namespace
}  // namespace zid::test
