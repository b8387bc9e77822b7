// Every operation of the coordinator answers the same over the network as in process: the
// same success, the same values (packets, arrays, texts) and the same refusal texts; a
// recordset is rebuilt from its packet.

#include <vector>

#include "platform/packet_codec.h"
#include "platform/recordset.h"
#include "served_fixture.h"

namespace zid::test {
namespace {

// One operation to run twice. Outcome takes it by value, so the in-process and remote calls each
// start from the same unwritten arguments even though Invoke writes var arguments.
struct Op {
  const char* what;
  std::int32_t dispId;
  std::vector<Variant> args;
};

// What a call gave, comparable: the result and every argument after it, encoded.
std::string Outcome(ICoorDisp& coor, Op op) {
  // The result comes first, then every argument as it stands after the call, each after a '|'.
  std::string out = coor.Invoke(op.dispId, op.args).AsText();
  for (const Variant& v : op.args) {
    if (v.Type() == VarType::Dispatch) {
      // A recordset cannot be compared by its object, which differs between the two calls, so its
      // packet is encoded; an object that is not a Recordset gives '?'.
      auto* rows = static_cast<Recordset*>(v.Dispatch()->QueryInterface(Recordset::kIid));
      out += "|recordset " + (rows ? EncodePacket(*rows->Packet()) : "?");
    } else {
      out += "|" + EncodeVariant(v);
    }
  }
  return out;
}

class RemoteCoordinatorTest : public ServedTest {};
ZID_ON_BOTH_BACKENDS(RemoteCoordinatorTest);

TEST_P(RemoteCoordinatorTest, EveryOperationAnswersAsInProcess) {
  // Refused and malformed requests are included, so refusal texts must match as well as answers.
  const std::vector<Op> ops = {
      {"GetDBType", dispid::GetDBType, {}},
      {"GetCurYearMonth", dispid::GetCurYearMonth, {Variant()}},
      {"GetCurDate", dispid::GetCurDate, {Variant()}},
      {"GetBaseInfo", dispid::GetBaseInfo, {Variant(1), Variant("8002")}},
      {"GetBaseInfo refused", dispid::GetBaseInfo, {Variant(1), Variant("7777")}},
      {"GetSysParams", dispid::GetSysParams, {Variant()}},
      {"QueryData",
       dispid::QueryData,
       {Variant("select top 3 f_spbm, f_spmc, f_xsdj from tbspda order by f_spbm"), Variant()}},
      {"QueryData refused", dispid::QueryData, {Variant("delete from tbspda"), Variant()}},
      {"OpenRecordset",
       dispid::OpenRecordset,
       {Variant("select f_bmbm, f_bmmc from tbbmda order by f_bmbm"), Variant()}},
      {"CallProc last bill",
       dispid::CallProc,
       {Variant(CodeValue(CallProcCode::LastBill)), Variant(std::string("202401\t") + kCond)}},
      {"CallProc departments",
       dispid::CallProc,
       {Variant(CodeValue(CallProcCode::PricingDepartments)), Variant("0\t8001")}},
      {"CallProc2 load",
       dispid::CallProc2,
       {Variant(CodeValue(CallProc2Code::LoadBill)), Variant("202401\t0000000004\t3\t8001"),
        Variant()}},
      {"CallProc2 goods of the range",
       dispid::CallProc2,
       {Variant(CodeValue(CallProc2Code::GoodsForRange)), Variant("01010001\t3\t8001"), Variant()}},
      {"CallProc2 refused",
       dispid::CallProc2,
       {Variant(CodeValue(CallProc2Code::DeleteBill)), Variant("202401\t0000000001"), Variant()}},
      {"CallProc2 bad request",
       dispid::CallProc2,
       {Variant(CodeValue(CallProc2Code::StoreNewBill)), Variant("202401"), Variant()}},
  };
  // Both coordinators work on the same database: the local one in process, and coor_ over the
  // network as 8001.
  ComPtr<ICoorDisp> local = OpenCoordinator(Db());
  Serve("8001");
  for (const Op& op : ops) EXPECT_EQ(Outcome(*coor_, op), Outcome(*local, op)) << op.what;
}

TEST_P(RemoteCoordinatorTest, ABillStoredOverTheNetworkLoadsWholeInProcess) {
  std::vector<std::string> goods{"01010001", "01020001"};
  std::vector<TestLine> lines;
  // Lines of one goods and department start at different minutes (the server refuses two
  // with one start).
  for (int i = 0; i < 3000; ++i) {
    // Goods alternate with i, and every third line goes to department 0002.
    TestLine line{goods[i % 2], i % 3 ? "0001" : "0002"};
    // Each goods' lines get minutes 0 to 1439 in turn, and from i = 2880 they wrap to the next
    // day: i = 2881 is goods 01020001, department 0001, minute 0, from 20240116.
    const int minute = (i / 2) % 1440;  // the two goods take turns
    if (i / 2 >= 1440) line.from = "20240116";
    // Formatted as HHMM with zero padding: minute 605 gives "1005".
    line.start = (minute / 60 < 10 ? "0" : "") + std::to_string(minute / 60) +
                 (minute % 60 < 10 ? "0" : "") + std::to_string(minute % 60);
    lines.push_back(line);
  }
  const Variant sent = BillArray("8001", goods, lines);
  Serve("8001");
  const std::string no = StoreNew(sent);
  ASSERT_FALSE(no.empty());

  // Load goes through coor_, so the same bill is loaded once in process and once over the network.
  ComPtr<ICoorDisp> remote = coor_;
  coor_ = OpenCoordinator(Db());
  const Variant local = Load(no, "8001");
  coor_ = remote;
  const Variant overNetwork = Load(no, "8001");
  EXPECT_EQ(EncodeVariant(overNetwork), EncodeVariant(local));
  // Checks that all 3000 department lines came back, not only that both sides agree.
  EXPECT_EQ(local[bill::kDeptLineSlot].Packet()->RowCount(), 3000u);
}

}  // namespace
}  // namespace zid::test
