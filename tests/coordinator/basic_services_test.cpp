// The plain operations: dialect, server dates, employee names, parameters.

#include <gtest/gtest.h>

#include "coordinator_fixture.h"

namespace zid::test {
namespace {

// One passes a single empty slot, expects the call to succeed, and returns the reply text left in
// that slot; on failure Messages of the slot is printed.
class BasicServicesTest : public CoordinatorTest {
 protected:
  std::string One(std::int32_t id) {
    std::vector<Variant> args{Variant()};
    EXPECT_TRUE(Call(id, args)) << Messages(args[0]);
    return args[0].AsText();
  }
};
ZID_ON_BOTH_BACKENDS(BasicServicesTest);

TEST_P(BasicServicesTest, DialectAndPinnedDates) {
  std::vector<Variant> none;
  // GetDBType is called with no arguments at all.
  EXPECT_EQ(Coor().Invoke(dispid::GetDBType, none).AsText(), "SQLSERVER");
  EXPECT_EQ(One(dispid::GetCurYearMonth), "202401");
  EXPECT_EQ(One(dispid::GetCurDate), kToday);
  const std::string now = One(dispid::GetCurDateTime);
  // 17 characters is the 8-character date, a blank, and 8 more for the time.
  ASSERT_EQ(now.size(), 17u);
  EXPECT_EQ(now.substr(0, 9), std::string(kToday) + " ");
  EXPECT_EQ(Scalar("select substr(getdate(),1,10)"), "2024-01-15");
}

TEST_P(BasicServicesTest, TheRealClockWhenNothingIsPinned) {
  // Without the pinned value the service reads the real clock, so the test checks only the length
  // and that it differs from the pinned date.
  ExecuteSetupSql(Db(), "delete from tbZidSetting where f_key='today'");
  const std::string today = One(dispid::GetCurDate);
  EXPECT_EQ(today.size(), 8u);
  EXPECT_NE(today, kToday);
}

TEST_P(BasicServicesTest, EmployeeNames) {
  // The first argument is the info code and the second the employee code, which the reply replaces
  // with a packet.
  std::vector<Variant> args{Variant(1), Variant(demo::kHeadOfficeOperator)};
  ASSERT_TRUE(Call(dispid::GetBaseInfo, args));
  const PacketPtr p = args[1].Packet();
  EXPECT_EQ(p->AsText(0, p->FieldIndex("f_zymc")), "张建国");

  std::vector<Variant> unknown{Variant(1), Variant("7777")};
  EXPECT_FALSE(Call(dispid::GetBaseInfo, unknown));
  // On failure the error texts come back in the same slot that carried the employee code.
  EXPECT_EQ(Messages(unknown[1]), "职员 7777 不存在");

  std::vector<Variant> otherCode{Variant(2), Variant(demo::kHeadOfficeOperator)};
  EXPECT_FALSE(Call(dispid::GetBaseInfo, otherCode));
}

TEST_P(BasicServicesTest, ParametersOfHeadOfficeAndStoreInstallations) {
  auto params = [&] {
    std::vector<Variant> args{Variant()};
    EXPECT_TRUE(Call(dispid::GetSysParams, args));
    std::map<std::string, std::string> out;
    const PacketPtr p = args[0].Packet();
    for (size_t r = 0; r < p->RowCount(); ++r)
      out[p->AsText(r, p->FieldIndex("f_Csmc"))] = p->AsText(r, p->FieldIndex("f_csz"));
    return out;
  };
  auto head = params();
  EXPECT_EQ(head["dwlx"], "01");
  EXPECT_EQ(head["qyny"], "202307");
  EXPECT_EQ(head["dqny"], "202401");
  EXPECT_EQ(head["dybm"], "0000");
  EXPECT_EQ(head["hykxc"], "2");
  EXPECT_EQ(head["mdzdysj"], "0");

  // After reopening as a store installation, the same parameters carry the store's values.
  Reopen(DemoOptions{20, "02", kToday});
  auto store = params();
  EXPECT_EQ(store["dwlx"], "02");
  EXPECT_EQ(store["dybm"], "0001");
  EXPECT_EQ(store["mdzdysj"], "1");
}

TEST_P(BasicServicesTest, AMissingAccountingMonthIsReported) {
  // Without the dqny parameter row, GetCurYearMonth fails and puts an array of messages into its
  // slot.
  ExecuteSetupSql(Db(), "delete from tbSysMsg where f_Csmc='dqny'");
  std::vector<Variant> args{Variant()};
  EXPECT_FALSE(Call(dispid::GetCurYearMonth, args));
  EXPECT_TRUE(args[0].IsArray());
}

}  // namespace
}  // namespace zid::test
