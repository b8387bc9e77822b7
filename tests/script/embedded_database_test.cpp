// The scenario database on the embedded coordinator: seeded on demand, fresh on every
// seeding, and setup statements with the database's own message when they fail.

#include <gtest/gtest.h>

#include <array>

#include "platform/data_packet.h"
#include "platform/errors.h"
#include "script/scenario_database.h"
#include "support/temp_dir.h"

namespace zid::script {
namespace {

std::string Count(ICoorDisp& coordinator, const std::string& sql) {
  std::array<Variant, 2> args{Variant(sql), Variant()};
  EXPECT_TRUE(coordinator.Invoke(dispid::QueryData, args).AsBool()) << args[1].AsText();
  return args[1].IsPacket() ? args[1].Packet()->AsText(0, 0) : "";
}

TEST(EmbeddedDatabase, SeedsFreshAndRunsSetupStatements) {
  test::TempDir dir;
  auto db = EmbeddedDatabaseFactory()(dir.Path());
  EXPECT_THROW(db->Coordinator(), Error) << "nothing to open before the demo is made";
  EXPECT_THROW(db->Execute("select 1"), Error);

  db->CreateDemo({10, "01", "20240315"});
  db->Execute("delete from tbzyda where f_zybm='8009'");
  EXPECT_EQ(Count(*db->Coordinator(), "select count(*) from tbzyda where f_zybm='8009'"), "0");
  try {
    db->Execute("update nowhere set a=1");
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("nowhere"), std::string::npos) << e.what();
  }

  db->CreateDemo({10, "01", "20240315"});
  EXPECT_EQ(Count(*db->Coordinator(), "select count(*) from tbzyda where f_zybm='8009'"), "1")
      << "a new demo replaces the changed one";
}

}  // namespace
}  // namespace zid::script
