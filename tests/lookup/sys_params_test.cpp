// The system-parameter loader: which items are required, which optional, the messages,
// and what stays untouched after a failure.

#include "lookup/sys_params.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "lookup_fixture.h"

namespace zid::test {
namespace {

// The option set passed by default from Load. WindowOptionsFillTheWholeRecord checks that it fills
// every member of the record.
const SysParamOptions kWindowOptions{0, 1, 3, 4, 13, 83, 89};

class SysParamsTest : public LookupFixture {
 protected:
  SysParamsTest() {
    // The handler reads the dispatch id and the argument span. Results go back through the
    // arguments, and the returned Variant says whether the call succeeded. The database type is
    // answered before the failure check, so GetDBType can never be made to fail.
    coor->SetHandler([this](std::int32_t id, std::span<Variant> args) -> Variant {
      if (id == dispid::GetDBType) return Variant("SQLSERVER");
      // A failing call puts a server text into the last argument and returns false. The expected
      // messages below are the loader's own fixed text for each step, not this server text.
      if (failingCall == id) {
        args.back() = Variant::TextArray({"服务器忙"});
        return Variant(false);
      }
      switch (id) {
        case dispid::GetCurYearMonth: args[0] = Variant("202612"); break;
        case dispid::GetCurDate: args[0] = Variant("20261212 10:30:00"); break;
        case dispid::GetBaseInfo: {
          PacketBuilder b({{"f_zybm", FieldType::Text}, {"f_zymc", FieldType::Text}});
          b.AddRow();
          // The base-info reply echoes the requested code back in f_zybm and always gives one
          // fixed name in f_zymc.
          b.SetText(0, args[1].AsText());
          b.SetText(1, "张三");
          args[1] = Variant(b.Build());
          break;
        }
        // The parameter packet is built from `rows` at call time, so each test sets `rows` before
        // calling Load.
        case dispid::GetSysParams: args[0] = Variant(ParamPacket(rows)); break;
        default: return Variant(false);
      }
      return Variant(true);
    });
    record.employeeCode = "8001";
  }
  bool Load(const SysParamOptions& options = kWindowOptions) {
    return Dream().LoadSysParams(record, options, error);
  }
  // Counts how many recorded coordinator calls used the dispatch id `id`.
  int CallsOf(std::int32_t id) {
    return static_cast<int>(std::count_if(coor->Calls().begin(), coor->Calls().end(),
                                          [id](const auto& c) { return c.dispId == id; }));
  }

  std::vector<std::pair<std::string, std::string>> rows{{"dwlx", "01"},   {"qyny", "200801"},
                                                        {"dybm", "0001"}, {"hykxc", "3"},
                                                        {"mdzdysj", "1"}, {"mdzdyjj", "1"}};
  std::int32_t failingCall = 0;
  SysParamRecord record;
  // Starts as a marker so tests can tell whether the loader wrote to `error`.
  std::string error = "untouched";
};

TEST_F(SysParamsTest, WindowOptionsFillTheWholeRecord) {
  ASSERT_TRUE(Load()) << error;
  EXPECT_EQ(error, "untouched");
  EXPECT_EQ(record.accountingYm, "202612");
  EXPECT_EQ(record.serverDate, "20261212");
  EXPECT_EQ(record.employeeName, "张三");
  ASSERT_EQ(CallsOf(dispid::GetBaseInfo), 1);
  // The fourth recorded call is expected to be the base-info request, and its second argument
  // carries the record's employee code.
  EXPECT_EQ(coor->Calls()[3].args[1].AsText(), "8001") << "the name is asked by the record's code";
  EXPECT_EQ(record.dwlx, "01");
  EXPECT_EQ(record.qyny, "200801");
  EXPECT_EQ(record.dybm, "0001");
  EXPECT_EQ(record.hykxc, 3);
  EXPECT_TRUE(record.mdzdysj);
  EXPECT_TRUE(record.mdzdyjj);
}

TEST_F(SysParamsTest, RequiredAndOptionalParameters) {
  using Rows = std::vector<std::pair<std::string, std::string>>;
  const struct {
    const char* what;
    Rows rows;
    SysParamOptions options;
    std::string message;  // empty: loads
  } cases[] = {
      {"no unit type", {{"qyny", "200801"}}, {0}, "没有可利用的单位类型！"},
      {"unit type needed by any parameter", {{"hykxc", "2"}}, {83}, "没有可利用的单位类型！"},
      {"no start month", {{"dwlx", "10"}}, {0, 13}, "没有可利用的启用年月！"},
      {"start month not asked", {{"dwlx", "10"}}, {13, 83, 89}, ""},
      {"store without own department",
       {{"dwlx", "02"}, {"qyny", "200801"}},
       {0, 13},
       "没有可利用的连锁编码及前台销售柜组编码！"},
      {"head office without own department",
       {{"dwlx", "01"}},
       {13},
       "没有可利用的连锁编码及前台销售柜组编码！"},
      {"type 11 without own department",
       {{"dwlx", "11"}},
       {13},
       "没有可利用的连锁编码及前台销售柜组编码！"},
      {"type 10 without own department", {{"dwlx", "10"}}, {13}, ""},
      {"names in other letter case",
       {{"DWLX", "02"}, {"Dybm", "0003"}, {"QYNY", "200901"}},
       {0, 13},
       ""},
  };
  // Each case resets the record and the error. The cases show that options {0} and {83} both need
  // the unit type. The start month is needed only when options include 0. Unit types 01, 02 and 11
  // need the own department, but 10 does not.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    rows = c.rows;
    record = SysParamRecord{};
    // The stale own department shows whether a failing load writes to the record.
    record.dybm = "stale";
    error.clear();
    // Load returns true exactly when the case expects no message. On success `error` stays
    // cleared.
    EXPECT_EQ(Load(c.options), c.message.empty());
    EXPECT_EQ(error, c.message);
  }
  // The record still holds the last case's values, so parameter names are matched regardless of
  // letter case.
  EXPECT_EQ(record.dwlx, "02");
  EXPECT_EQ(record.dybm, "0003");
  EXPECT_EQ(record.qyny, "200901");

  rows = {{"dwlx", "10"}};
  record.dybm = "stale";
  ASSERT_TRUE(Load({13}));
  EXPECT_EQ(record.dybm, "") << "an optional own department is cleared when missing";
}

TEST_F(SysParamsTest, CardLimitAndStorePriceRights) {
  using Rows = std::vector<std::pair<std::string, std::string>>;
  const struct {
    Rows rows;
    int hykxc;
    bool mdzdysj, mdzdyjj;
  } cases[] = {
      {{{"dwlx", "01"}}, 0, false, false},
      {{{"dwlx", "01"}, {"hykxc", ""}, {"mdzdysj", "1"}}, 0, true, false},
      {{{"dwlx", "01"}, {"hykxc", "12"}, {"mdzdysj", "0"}, {"mdzdyjj", "1"}}, 12, false, false},
      {{{"dwlx", "01"}, {"mdzdysj", "1"}, {"mdzdyjj", "1"}}, 0, true, true},
      // The first row of a name counts.
      {{{"dwlx", "01"}, {"HYKXC", "5"}, {"hykxc", "6"}, {"mdzdysj", "2"}, {"mdzdysj", "1"}},
       5,
       false,
       false},
  };
  for (const auto& c : cases) {
    rows = c.rows;
    // The record is preset to non-default values so each case proves the loader resets missing
    // items to 0 and false.
    record.hykxc = 99;
    record.mdzdysj = record.mdzdyjj = true;
    ASSERT_TRUE(Load({83, 89})) << error;
    // Cases trace the rules. An empty hykxc gives 0. mdzdysj is true only for "1". mdzdyjj is true
    // only when mdzdysj is also true ("0" with "1" gives both false). With duplicate names, the
    // first row wins ("HYKXC" 5 over "hykxc" 6, and "2" before "1" gives false).
    EXPECT_EQ(record.hykxc, c.hykxc);
    EXPECT_EQ(record.mdzdysj, c.mdzdysj);
    EXPECT_EQ(record.mdzdyjj, c.mdzdyjj);
  }
  rows = {{"dwlx", "01"}, {"hykxc", "三"}};
  // A non-numeric card limit fails the load, and the error is the conversion's own message, which
  // quotes the text.
  EXPECT_FALSE(Load({83}));
  EXPECT_NE(error.find("三"), std::string::npos) << "the conversion's own message: " << error;
}

TEST_F(SysParamsTest, FailedCallsStopWithTheirMessageAndLeaveLaterItemsAlone) {
  const struct {
    std::int32_t call;
    std::string message;
  } cases[] = {
      {dispid::GetCurYearMonth, "取得当前年月时出错！"},
      {dispid::GetCurDate, "取得当前日期时出错！"},
      {dispid::GetBaseInfo, "取得制单人名称时出错！！"},
      {dispid::GetSysParams, "取得系统参数时出错！"},
  };
  // The steps run in order: year-month, date, base info, parameters. A failure stops the load.
  // Values from earlier steps are kept, and later ones stay empty.
  for (const auto& c : cases) {
    failingCall = c.call;
    record = SysParamRecord{};
    record.employeeCode = "8001";
    record.dwlx = "old";
    EXPECT_FALSE(Load());
    EXPECT_EQ(error, c.message);
    EXPECT_EQ(record.accountingYm.empty(), c.call == dispid::GetCurYearMonth);
    EXPECT_EQ(record.employeeName.empty(), c.call != dispid::GetSysParams);
    // dwlx stays "old" even when only the parameter call fails, so parameters are written only
    // after the parameter call succeeds.
    EXPECT_EQ(record.dwlx, "old");
  }
  coor->SetHandler([](std::int32_t id, std::span<Variant>) -> Variant {
    if (id == dispid::GetDBType) return Variant("SQLSERVER");
    throw Error("连接已断开");
  });
  // An exception thrown from the coordinator is caught, and its text becomes the error.
  EXPECT_FALSE(Load());
  EXPECT_EQ(error, "连接已断开");
}

TEST_F(SysParamsTest, ServerValuesAloneNeedNoParameterRowsAndNoCodeNoName) {
  record.employeeCode.clear();
  record.employeeName = "kept";
  // With no employee code the name is neither asked nor cleared. These options ask for no
  // parameter rows, so GetSysParams is never called.
  ASSERT_TRUE(Load({1, 3, 4}));
  EXPECT_EQ(record.employeeName, "kept");
  EXPECT_EQ(CallsOf(dispid::GetBaseInfo), 0);
  EXPECT_EQ(CallsOf(dispid::GetSysParams), 0);
  EXPECT_EQ(record.serverDate, "20261212");
}

}  // namespace
}  // namespace zid::test
