// The window against a real embedded coordinator on a seeded demo database.

#include <gtest/gtest.h>

#include "common/coor_gateway.h"
#include "coordinator/embedded_coordinator.h"
#include "lookup/lookup_goods.h"
#include "tenorprice/dialogs/adjust_type_dialog.h"
#include "tenorprice/dialogs/select_bm.h"
#include "tenorprice/grid_columns.h"
#include "tenorprice/window_fixture.h"

namespace zid::testing {
namespace {

class DemoDatabase : public WindowTest {
 protected:
  // Seeds the database file before the embedded coordinator opens it, so the window reads the 60
  // seeded goods. The coordinator is kept in the fixture so a test can call it directly. The
  // result is null when the opened window is not a TFrmTenorPrice, which is why every caller
  // asserts on it.
  TFrmTenorPrice* OpenDemo(const char* mode, const char* op = demo::kHeadOfficeOperator) {
    const std::string path = (settings / "demo.db").string();
    SeedDemoDatabase(path, {.goods = 60, .unitType = "01", .today = "20240315"});
    coordinator = OpenEmbeddedCoordinator(path);
    code = PretendHost::Code(op);
    TFrmBase* w = OpenTenorPrice(mode, 0x55, &host.mainWindow, &code, &panel, coordinator.Get());
    return dynamic_cast<TFrmTenorPrice*>(w);
  }
  ComPtr<ICoorDisp> coordinator;
};

// What the grids show of each goods line of the bill, visiting the lines in order.
std::vector<std::vector<std::string>> EveryLinesDetails(TFrmTenorPrice& w) {
  // Row 0 is skipped and the walk stops at the first row whose code cell is empty. Clicking a
  // line's name cell makes it current, and then every row of the four detail grids is read, header
  // row included. Each goods line therefore yields one flat list of texts.
  std::vector<std::vector<std::string>> out;
  for (int row = 1; !w.acg_sp->Cell(sp::kCode, row).empty(); ++row) {
    EXPECT_TRUE(w.acg_sp->UserClickCell(sp::kName, row));
    std::vector<std::string> shown;
    for (const StringGrid* g :
         std::initializer_list<const StringGrid*>{w.acg_bm, w.acg_tm, w.acg_kb, w.acg_gys}) {
      for (int r = 0; r < g->RowCount(); ++r)
        for (const std::string& cell : g->RowCells(r)) shown.push_back(cell);
    }
    out.push_back(std::move(shown));
  }
  return out;
}

// Walking every line twice must give identical details both times. This shows that making one line
// current never rewrites what another line shows, whether in the detail grids or in the bill's own
// lines.
TEST_F(DemoDatabase, WalkingThroughEveryGoodsLineKeepsTheBillsData) {
  TFrmTenorPrice* w = OpenDemo(kModeModi);
  ASSERT_NE(w, nullptr);
  w->btnprior->UserClick();  // bill 4: two goods in two departments of two regions
  ASSERT_EQ(w->edtdjh->Text(), "0000000004");
  const auto first = EveryLinesDetails(*w);
  ASSERT_EQ(first.size(), 2u);
  // LineView filters the bill's lines by the first goods code. Bill 4 holds two department lines
  // for that goods.
  const auto lines = LineView(*w, "f_bmbm", w->acg_sp->Cell(sp::kCode, 1));
  EXPECT_EQ(lines.size(), 2u);
  EXPECT_EQ(EveryLinesDetails(*w), first);
  EXPECT_EQ(LineView(*w, "f_bmbm", w->acg_sp->Cell(sp::kCode, 1)), lines);
  EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
}

// While the goods lookup list is open, the window leaves Ctrl shortcuts to the list and runs none
// of its own commands. Only the import key still acts. Once the list closes, Ctrl+S reaches the
// save button again.
TEST_F(DemoDatabase, WhileTheLookupListShowsOnlyTheImportKeysAct) {
  TFrmTenorPrice* w = OpenDemo(kModeModi);
  ASSERT_NE(w, nullptr);
  int saves = 0;
  // Replacing OnClick counts saves without running the real save, so a shortcut that reached the
  // button would show up here as a count.
  w->btnSaveBill->OnClick = [&](Control&) { ++saves; };
  GoodsLookupResult result;
  w->acg_sp->SetFocus();
  w->DreamClass()->LookupGoods(kGoodsByCode, *w->PnlInput, 64, 80, clInfoBk, result, "0", w->acg_sp,
                               w->acg_sp);
  ASSERT_TRUE(w->LookupListOpen());
  ListView& list = w->DreamClass()->PopupList();
  // FormKeyDown takes the key by reference. A key the window handles is zeroed, so a nonzero key
  // afterwards means the window passed it on.
  for (KeyCode key : {VkOf('S'), VkOf('1'), VK_ESCAPE}) {
    KeyCode k = key;
    w->FormKeyDown(k, ssCtrl);
    EXPECT_NE(k, 0) << "left to the list";
  }
  EXPECT_EQ(saves, 0);
  EXPECT_TRUE(Messages().empty());
  KeyCode k = VkOf('B');
  w->FormKeyDown(k, ssCtrl | ssShift);
  EXPECT_EQ(Messages(), std::vector<std::string>{"启用商品编码导入方式!"});
  EXPECT_TRUE(list.Visible());

  // Escape sent to the list itself closes it. This is different from the Ctrl+Escape above, which
  // the window left alone.
  list.UserKey(VK_ESCAPE);
  EXPECT_FALSE(w->LookupListOpen());
  k = VkOf('S');
  w->FormKeyDown(k, ssCtrl);
  EXPECT_EQ(saves, 1);
}

// The request is sent straight to the coordinator, bypassing the window. The reply's department
// slot must then pass the window's category check and show in the department grid with the
// window's defaults.
TEST_F(DemoDatabase, TheServerAnswersTheDepartmentRequestWithLinesTheWindowShows) {
  ui.OnModal("FrmTjlx", [](Form& f) { f.FindByCaption("确定(&O)")->UserClick(); });
  TFrmTenorPrice* w = OpenDemo(kModeInput, demo::kPrefixOperator);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(RequestedDepartments(*w), (std::vector<std::string>{"0101", "0201"}))
      << "the leaf categories under 01 直营门店";

  Variant data1(w->DepartmentRequest("01010001"));
  Variant data2;
  // On failure, the request's text is printed so the rejected packet can be seen.
  ASSERT_TRUE(CallProc2(*coordinator, CallProc2Code::GoodsForDepartments, data1, data2))
      << data1.AsText();
  ASSERT_TRUE(data2.IsArray());
  const Variant& lines = data2[bill::kDeptLineSlot];
  ASSERT_TRUE(lines.IsPacket());
  EXPECT_GT(lines.Packet()->RowCount(), 0u);
  EXPECT_NO_THROW(w->CheckDepartmentCategory(lines));

  w->AppendDepartmentLines(lines.Packet(), TFrmTenorPrice::LineMode::New);
  // The code is written into row 1 before ShowGoodsDetail, because the detail view is looked up by
  // that code and row.
  w->acg_sp->SetCell(sp::kCode, 1, "01010001");
  w->ShowGoodsDetail("01010001", 1);
  EXPECT_FALSE(w->acg_bm->Cell(dept::kCode, 2).empty());
  EXPECT_EQ(w->acg_bm->Cell(dept::kStartDate, 2), w->dtpqs->Date());
  EXPECT_EQ(w->acg_bm->Cell(dept::kCardLimit, 2), w->FrmTjlx()->edttjxc->Text())
      << "the chosen type's limit count";
}

}  // namespace
}  // namespace zid::testing
