// Goods entry against the demo database, through a relay that can refuse a call or change a
// reply the way the real server never does: which request a goods entry sends, what a
// failing server leaves behind, and the goods lines an import appends.

#include <gtest/gtest.h>

#include <functional>

#include "coordinator/embedded_coordinator.h"
#include "tenorprice/dialogs/select_bm.h"
#include "tenorprice/grid_columns.h"
#include "tenorprice/window_fixture.h"

namespace zid::testing {
namespace {

// The window talks to a relay, a FakeCoordinator that forwards every call to the real embedded
// coordinator. A test can set refuse to fail a chosen call without reaching the server, or alter
// to rewrite a reply after the server answered.
class GoodsEntry : public WindowTest {
 protected:
  // A call the relay refuses, with "服务器拒绝了请求" in its reply argument.
  std::function<bool(std::int32_t dispId, std::span<Variant> args)> refuse;
  // Changes a reply before the window reads it.
  std::function<void(std::int32_t dispId, std::span<Variant> args)> alter;

  // The relay's handler captures the fixture, so refuse and alter can be changed between calls
  // while the window stays open.
  TFrmTenorPrice* OpenDemo() {
    const std::string path = (settings / "demo.db").string();
    SeedDemoDatabase(path, {.goods = 60, .unitType = "01", .today = "20240315"});
    real_ = OpenEmbeddedCoordinator(path);
    relay_ = MakeCounted<FakeCoordinator>();
    // A refused call writes its message into args[1] and returns false. An altered call first runs
    // for real, so alter sees and can overwrite the reply that the call left in args.
    relay_->SetHandler([this](std::int32_t id, std::span<Variant> args) {
      if (refuse && refuse(id, args)) {
        args[1] = Variant::TextArray({"服务器拒绝了请求"});
        return Variant(false);
      }
      Variant result = real_->Invoke(id, args);
      if (alter) alter(id, args);
      return result;
    });
    // Registered before the window opens, so the FrmTjlx dialog is answered whenever it appears
    // during opening.
    ui.OnModal("FrmTjlx", [](Form& f) { f.FindByCaption("无档期(&C)")->UserClick(); });
    code = PretendHost::Code(demo::kHeadOfficeOperator);
    TFrmBase* w = OpenTenorPrice(kModeInput, 0x55, &host.mainWindow, &code, &panel, relay_.Get());
    auto* window = dynamic_cast<TFrmTenorPrice*>(w);
    if (window) window->btnDream->SetDown(false);
    return window;
  }

  // Types a code into the entry row and leaves the cell.
  static void TypeCode(TFrmTenorPrice& w, const std::string& goods) {
    const int row = w.EntryRow();
    ASSERT_TRUE(w.acg_sp->UserClickCell(sp::kCode, row));
    ASSERT_TRUE(w.acg_sp->UserType(goods));
    // Moving to the name cell leaves the code cell, and leaving it is what sends the goods
    // request.
    w.acg_sp->UserClickCell(sp::kName, row);
  }

  // The goods requests sent (CallProc2 codes 5 and 12): code and Data1.
  std::vector<std::pair<std::int64_t, Variant>> GoodsRequests() const {
    // Keeps only CallProc2 calls whose service code, in args[0], is one of the two goods services.
    // The request in args[1] is kept beside that code.
    std::vector<std::pair<std::int64_t, Variant>> out;
    for (const RecordedCall& c : relay_->Calls()) {
      if (c.dispId != dispid::CallProc2) continue;
      const std::int64_t service = c.args[0].AsInt();
      if (service == CodeValue(CallProc2Code::GoodsForDepartments) ||
          service == CodeValue(CallProc2Code::GoodsForRange))
        out.emplace_back(service, c.args[1]);
    }
    return out;
  }

  static bool IsQuery(std::int32_t id, std::span<Variant> args, std::string_view part) {
    return id == dispid::QueryData && args[0].AsText().find(part) != std::string::npos;
  }
  static bool IsProc2(std::int32_t id, std::span<Variant> args, CallProc2Code service) {
    return id == dispid::CallProc2 && args[0].AsInt() == CodeValue(service);
  }

 private:
  ComPtr<ICoorDisp> real_;
  ComPtr<FakeCoordinator> relay_;
};

// While departments are chosen, a goods entry sends GoodsForDepartments with one packet row per
// department. Each row carries the goods code and f_djlx "3". With none chosen, it sends
// GoodsForRange with a tab-joined text instead, and the new line is marked as the operator's
// departments, kind "1".
TEST_F(GoodsEntry, TheRequestNamesTheChosenDepartmentsOrElseTheOperator) {
  TFrmTenorPrice* w = OpenDemo();
  ASSERT_NE(w, nullptr);
  const std::vector<std::string> chosen = RequestedDepartments(*w);
  TypeCode(*w, "01010001");
  auto requests = GoodsRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].first, CodeValue(CallProc2Code::GoodsForDepartments));
  const DataPacket& p = *requests[0].second.Packet();
  ASSERT_EQ(p.RowCount(), chosen.size());
  for (size_t r = 0; r < p.RowCount(); ++r) {
    EXPECT_EQ(p.AsText(r, p.FieldIndex("f_spbm")), "01010001");
    EXPECT_EQ(p.AsText(r, p.FieldIndex("f_djlx")), "3");
    EXPECT_EQ(p.AsText(r, p.FieldIndex("f_bmbm")), chosen[r]);
  }

  // Only the top-level category ticked: no department is chosen.
  ui.OnModal("FrmSelectBM", [w](Form& f) {
    TreeView& tree = *w->FrmSelectBM()->tnbm;
    for (const char* node : {"0101", "0102"}) tree.UserCheck(*tree.FindNode(node), false);
    f.FindAs<Control>("btnok")->UserClick();
  });
  ASSERT_TRUE(w->btnbm->UserClick());
  TypeCode(*w, "01010002");
  requests = GoodsRequests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].first, CodeValue(CallProc2Code::GoodsForRange));
  EXPECT_EQ(requests[1].second.AsText(), "01010002\t3\t8001");
  EXPECT_EQ(w->acg_sp->Cell(sp::kLineNo, 2), "2");
  EXPECT_EQ(w->acg_bm->Cell(dept::kKind, 2), "1") << "the operator's departments";
  EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
}

TEST_F(GoodsEntry, AFailingServerLeavesTheRowAndTheBillAsTheyWere) {
  // The first reply line of a category lies outside the chosen top-level category "01".
  const auto foreignCategory = [](std::int32_t id, std::span<Variant> args) {
    if (!IsProc2(id, args, CallProc2Code::GoodsForDepartments)) return;
    args[2][bill::kDeptLineSlot] =
        Variant(MakePacket({In("f_bmlx"), Tx("f_bmbm")}, {{1, "0001"}, {0, "0201"}}));
  };
  // Each case makes one step of a goods entry fail, at the existence query, the goods request or
  // the category check. Each case is paired with the single message it must show.
  const struct {
    const char* name;
    std::function<bool(std::int32_t, std::span<Variant>)> refuse;
    std::function<void(std::int32_t, std::span<Variant>)> alter;
    const char* message;
  } cases[] = {
      {"existence query",
       [](std::int32_t id, std::span<Variant> args) {
         return IsQuery(id, args, "select f_mj from tbspda");
       },
       {},
       "查找商品是否存在时出错！\r\n服务器拒绝了请求"},
      {"goods request",
       [](std::int32_t id, std::span<Variant> args) {
         return IsProc2(id, args, CallProc2Code::GoodsForDepartments);
       },
       {},
       "取商品基本信息时出错！\r\n服务器拒绝了请求"},
      {"category check", {}, foreignCategory, "您选中的部门分类和已有部门分类不一致！"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TFrmTenorPrice* w = OpenDemo();
    ASSERT_NE(w, nullptr);
    refuse = c.refuse;
    alter = c.alter;
    const int rows = w->acg_sp->RowCount();
    TypeCode(*w, "01010001");
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    // After any failure, the typed code stays, the row gets no line number, no row is added, and
    // no bill line or detail appears.
    EXPECT_EQ(w->acg_sp->Cell(sp::kCode, 1), "01010001") << "the typed code stays";
    EXPECT_EQ(w->acg_sp->Cell(sp::kLineNo, 1), "");
    EXPECT_EQ(w->acg_sp->RowCount(), rows);
    EXPECT_EQ(w->DBGrid1->RowCount(), 0) << "no line appended";
    EXPECT_EQ(w->acg_tm->Cell(tm::kGoods, 1), "");
    // Cleared before closing so the next case's window starts with neither refuse nor alter set.
    refuse = {};
    alter = {};
    CloseAllWindows();
    ui.ClearShown();
  }
}

// Imported goods are appended after the typed line. They are numbered on from it, each shows "标准"
// as its weighing, and one empty row follows them.
TEST_F(GoodsEntry, ImportedGoodsTakeTheFirstRowsWithoutLineNumber) {
  TFrmTenorPrice* w = OpenDemo();
  ASSERT_NE(w, nullptr);
  TypeCode(*w, "01010001");
  const int rows = w->acg_sp->RowCount();
  Goods apple, crisps;
  apple.code = "05010001";
  crisps.code = "01010002";
  const PacketPtr goods = GoodsPacket({apple, crisps});
  w->AppendGoodsRows(*goods, 0);
  EXPECT_EQ(w->acg_sp->RowCount(), rows + 2);
  const struct {
    int row;
    const char *lineNo, *code, *weighing;
  } expected[] = {{1, "1", "01010001", ""},
                  {2, "2", "05010001", "标准"},
                  {3, "3", "01010002", "标准"},
                  {4, "", "", ""}};
  for (const auto& e : expected) {
    EXPECT_EQ(w->acg_sp->Cell(sp::kLineNo, e.row), e.lineNo) << e.row;
    EXPECT_EQ(w->acg_sp->Cell(sp::kCode, e.row), e.code) << e.row;
    EXPECT_EQ(w->acg_sp->Cell(sp::kWeighing, e.row), e.weighing) << e.row;
  }
  EXPECT_EQ(w->acg_sp->Cell(sp::kTaxIn, 2), "13") << "shown as the packet holds it";
  EXPECT_EQ(w->acg_sp->Cell(sp::kPurchase, 2), "地采");
  // The six lines in DBGrid1 all come from the typed goods' department request, because the
  // imported goods bring no department lines.
  EXPECT_EQ(w->DBGrid1->RowCount(), 6) << "no department lines come with them";
}

}  // namespace
}  // namespace zid::testing
