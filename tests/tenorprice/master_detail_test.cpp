// Master-detail: the detail grids follow the current goods line, and what was edited in
// them goes back into the bill's data sets when the line is left.

#include <gtest/gtest.h>

#include "tenorprice/grid_columns.h"
#include "tenorprice/line_notes.h"
#include "tenorprice/window_fixture.h"

namespace zid::testing {
namespace {

class MasterDetail : public WindowTest {
 protected:
  // Serves this one bill from the scripted server and opens the window in kModeModi. The EXPECT
  // only records a null window, so each test also asserts before using it.
  TFrmTenorPrice* OpenBill(Bill bill) {
    server.bills = {std::move(bill)};
    TFrmTenorPrice* w = Open(kModeModi);
    EXPECT_NE(w, nullptr);
    return w;
  }
};

TEST_F(MasterDetail, MovingAwayAndBackShowsTheSameDetails) {
  // Setting the first line's supply to 10 makes the department grid's row 2 show 11.3000 with tax,
  // and the footer row must show the same value.
  Bill b = SampleBill("0000000001", 3);
  b.goods[0].lines[0].supply = 10;
  TFrmTenorPrice* w = OpenBill(b);
  ASSERT_NE(w, nullptr);
  // The snapshot takes row 1 of every detail grid plus the department grid's first line and its
  // last row, so returning to goods 1 must rebuild all of them identically.
  const auto snapshot = [&] {
    return std::vector<std::string>{w->acg_kb->Cell(kb::kNumber, 1),
                                    w->acg_kb->Cell(kb::kName, 1),
                                    w->acg_tm->Cell(tm::kBarcode, 1),
                                    w->acg_gys->Cell(gys::kCode, 1),
                                    w->acg_sx->Cell(sx::kName, 1),
                                    w->acg_bm->Cell(dept::kSupplyTax, 2),
                                    w->acg_bm->Cell(dept::kSupplyTax, w->acg_bm->RowCount() - 1)};
  };
  const auto first = snapshot();
  EXPECT_EQ(first[0], "HB1");
  EXPECT_EQ(first[1], "捆绑1");
  EXPECT_EQ(first[5], "11.3000");
  EXPECT_EQ(first[6], "11.3000") << "footer: the previous special price with tax";

  // Clicking goods 2 reloads every detail grid and the note memo from that goods' own data.
  ASSERT_TRUE(w->acg_sp->UserClickCell(sp::kName, 2));
  EXPECT_EQ(w->acg_kb->Cell(kb::kName, 1), "捆绑2");
  EXPECT_EQ(w->memospbz->Text(), "备注2");
  EXPECT_EQ(w->acg_kb->Cell(kb::kGoods, 2), "") << "one bundle row per goods";
  ASSERT_TRUE(w->acg_sp->UserClickCell(sp::kName, 1));
  EXPECT_EQ(snapshot(), first);
  EXPECT_EQ(w->memospbz->Text(), "备注1");
  // Only the current goods row carries the highlight colour, so row 2 loses it once row 1 is
  // chosen again.
  EXPECT_EQ(w->acg_sp->CellColor(0, 1), 6218209u) << "the current row is highlighted";
  EXPECT_NE(w->acg_sp->CellColor(0, 2), 6218209u);
}

// Typing 7 in row 3, the goods' second department line, and changing the note are only written
// back when goods 2 is clicked. LineView then shows that only f_xc changed, from 2 to 7, while
// ordering numbers and prices stay and goods 01010002 is untouched.
TEST_F(MasterDetail, EditedLinesAreStoredWhenTheLineIsLeft) {
  TFrmTenorPrice* w = OpenBill(SampleBill("0000000001"));
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->acg_bm->UserClickCell(dept::kCardLimit, 3));
  ASSERT_TRUE(w->acg_bm->UserType("7"));
  w->memospbz->SetText("新备注");
  ASSERT_TRUE(w->acg_sp->UserClickCell(sp::kName, 2));

  EXPECT_EQ(LineView(*w, "f_xc", "01010001"), (std::vector<std::string>{"2", "7"}));
  EXPECT_EQ(LineView(*w, "f_plxh", "01010001"), (std::vector<std::string>{"1", "2"}))
      << "the server's ordering number survives a rewrite";
  EXPECT_EQ(LineView(*w, "f_xsxl_xsdj", "01010001"), (std::vector<std::string>{"9", "9.5"}));
  EXPECT_EQ(LineView(*w, "f_yxsdj", "01010001"), (std::vector<std::string>{"10", "10"}))
      << "the previous prices are kept";
  EXPECT_EQ(LineView(*w, "f_xc", "01010002"), (std::vector<std::string>{"2", "2"}));
  // Returning to goods 1 reloads the stored values, so the edit and the note must have reached the
  // data sets.
  ASSERT_TRUE(w->acg_sp->UserClickCell(sp::kName, 1));
  EXPECT_EQ(w->acg_bm->Cell(dept::kCardLimit, 3), "7");
  EXPECT_EQ(w->memospbz->Text(), "新备注");
}

TEST_F(MasterDetail, ACellThatIsNoNumberKeepsTheLineAndLosesNothing) {
  TFrmTenorPrice* w = OpenBill(SampleBill("0000000001"));
  ASSERT_NE(w, nullptr);
  // A non-number written straight into the total-limit cell makes leaving fail: the click returns
  // false, row 1 stays current, both department lines stay in the data set, and an error box is
  // shown.
  w->acg_bm->SetCell(dept::kTotalLimit, 2, "abc");
  EXPECT_FALSE(w->acg_sp->UserClickCell(sp::kName, 2));
  EXPECT_EQ(w->acg_sp->Row(), 1);
  EXPECT_EQ(LineView(*w, "f_bmbm", "01010001"), (std::vector<std::string>{"1001", "1002"}))
      << "nothing deleted";
  EXPECT_EQ(ui.Shown().back().caption, "错误");
}

TEST_F(MasterDetail, RewrittenLinesKeepWhatHasNoColumn) {
  Bill b = SampleBill("0000000001");
  DeptLine later = b.goods[0].lines[0];
  later.startTime = "1400";
  b.goods[0].lines.push_back(later);  // the server orders the lines 1001, 1002, 1001
  TFrmTenorPrice* w = OpenBill(b);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->acg_bm->Cell(dept::kCode, 4), "1001");
  // Row 4 is the third server line, and Insert copies it into row 5 with the same department.
  // Leaving the goods rewrites all four lines, each keeping its ordering number and start time,
  // while f_sl, which has no column, keeps 13 on every line including the copy.
  ASSERT_TRUE(w->acg_bm->UserClickCell(dept::kCardLimit, 4));
  ASSERT_TRUE(w->btnInsert->UserClick());
  ASSERT_EQ(w->acg_bm->Cell(dept::kCode, 5), "1001");
  ASSERT_TRUE(w->acg_sp->UserClickCell(sp::kName, 2));
  using Texts = std::vector<std::string>;
  EXPECT_EQ(LineView(*w, "f_plxh", "01010001"), (Texts{"1", "2", "3", "3"}))
      << "each line its own ordering number, the copy its source's";
  EXPECT_EQ(LineView(*w, "f_qssj", "01010001"), (Texts{"0800", "0800", "1400", "1400"}));
  EXPECT_EQ(LineView(*w, "f_sl", "01010001"), (Texts{"13", "13", "13", "13"}));
}

TEST_F(MasterDetail, AGoodsWithoutBarcodesWritesNoBarcodes) {
  Bill b = SampleBill("0000000001");
  // Goods 2 loses its barcodes, so its barcode grid must be empty. Switching back and forth must
  // neither carry goods 1's barcode over nor duplicate it.
  b.goods[1].barcodes.clear();
  TFrmTenorPrice* w = OpenBill(b);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->acg_sp->UserClickCell(sp::kName, 2));
  EXPECT_EQ(w->acg_tm->Cell(tm::kGoods, 1), "");
  ASSERT_TRUE(w->acg_sp->UserClickCell(sp::kName, 1));
  EXPECT_EQ(w->acg_tm->Cell(tm::kBarcode, 1), "690001");
  EXPECT_EQ(w->acg_tm->Cell(tm::kGoods, 2), "") << "no barcode row came from the other goods";
  ASSERT_TRUE(w->acg_sp->UserClickCell(sp::kName, 2));
  EXPECT_EQ(w->acg_tm->Cell(tm::kGoods, 1), "");
}

TEST_F(MasterDetail, DiscountLinesAndTaxRatesDeriveTheirCells) {
  Bill b = SampleBill("0000000001");
  b.goods[0].lines[0].mode = 1;
  // Worked: 80% of sale price 10 gives P = 8. Against cost 8 the margin without tax is 0, against
  // the cost with tax of 9.04 it is (8 − 9.04) / 9.04 = −11.50%, and the sale margin is (10 − 8) /
  // 8 = 25%.
  b.goods[0].lines[0].limited = 80;  // 80% of a sale price of 10
  b.goods[1].tax = 0;
  TFrmTenorPrice* w = OpenBill(b);
  ASSERT_NE(w, nullptr);
  StringGrid& bm = *w->acg_bm;
  EXPECT_EQ(bm.Cell(dept::kPriceMode, 2), "折扣率");
  EXPECT_EQ(bm.Cell(dept::kLimitedPrice, 2), "80.00%");
  EXPECT_EQ(bm.Cell(dept::kCostTax, 2), "9.0400");
  EXPECT_EQ(bm.Cell(dept::kCostNoTax, 2), "8.0000");
  EXPECT_EQ(bm.Cell(dept::kMarginNoTax, 2), "0.00%") << "P is 8.00 over a cost of 8";
  EXPECT_EQ(bm.Cell(dept::kMarginTax, 2), "-11.50%");
  EXPECT_EQ(bm.Cell(dept::kSalePrice, 2), "10.00");
  EXPECT_EQ(bm.Cell(dept::kSaleMarginNoTax, 2), "25.00%");
  EXPECT_EQ(bm.Cell(dept::kNegativeSale, 2), "是");
  EXPECT_EQ(bm.Cell(dept::kBusinessState, 2), "01 正常");
  EXPECT_EQ(bm.Cell(dept::kLineNo, 3), "2");
  EXPECT_EQ(bm.Cell(dept::kSign, 3), "─") << "limited price equals the previous one";
  EXPECT_EQ(w->acg_gys->Cell(gys::kCostNoTax, 1), "8.0000");
  EXPECT_EQ(w->acg_gys->Cell(gys::kCostTax, 1), "9.0400");
  EXPECT_EQ(w->acg_gys->Cell(gys::kMode, 1), "代销");

  // With goods 2's tax set to 0, its tax cell is blank and every with-tax price equals the
  // matching without-tax price in both the department and supplier grids.
  ASSERT_TRUE(w->acg_sp->UserClickCell(sp::kName, 2));
  EXPECT_EQ(w->acg_sp->Cell(sp::kTaxIn, 2), "") << "a zero tax rate shows empty";
  EXPECT_EQ(bm.Cell(dept::kCostTax, 2), bm.Cell(dept::kCostNoTax, 2));
  EXPECT_EQ(w->acg_gys->Cell(gys::kCostTax, 1), w->acg_gys->Cell(gys::kCostNoTax, 1));
}

TEST_F(MasterDetail, BusinessStateIsLeftOutForCategoryLinesOfSeveralTopCategories) {
  // With two top-level categories, the category line of kind 0 in row 3 shows no business state,
  // while the ordinary line in row 2 keeps it.
  server.level1Categories = 2;
  Bill b = SampleBill("0000000001", 1);
  b.goods[0].lines[1].kind = 0;
  TFrmTenorPrice* w = OpenBill(b);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->acg_bm->Cell(dept::kBusinessState, 2), "01 正常");
  EXPECT_EQ(w->acg_bm->Cell(dept::kBusinessState, 3), "");
}

TEST_F(MasterDetail, ALineWithoutTimesCannotBeLeft) {
  Bill b = SampleBill("0000000001");
  // A missing end time blocks leaving the goods: the click fails, row 1 stays current, and the
  // time message is the last one shown.
  b.goods[0].lines[1].endTime = "";
  TFrmTenorPrice* w = OpenBill(b);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->acg_sp->UserClickCell(sp::kName, 2));
  EXPECT_EQ(w->acg_sp->Row(), 1);
  EXPECT_EQ(Messages().back(), "起始时间和结束时间都不能为空或不填！");
}

// Set far beyond the current size grows the store, and Get past the end returns empty. InsertAt
// shifts every later note down one, so 20000 becomes 20001, and RemoveAt shifts them back up, so
// two removals at 2 bring "three" from 4 back to 2.
TEST(LineNotes, GrowWithTheGridAndMoveWithTheirLines) {
  LineNotes notes;
  notes.Set(20000, "far");
  EXPECT_EQ(notes.Get(20000), "far");
  EXPECT_EQ(notes.Get(30000), "");
  notes.Set(2, "two");
  notes.Set(3, "three");
  notes.InsertAt(2);
  EXPECT_EQ(notes.Get(2), "");
  EXPECT_EQ(notes.Get(3), "two");
  EXPECT_EQ(notes.Get(20001), "far");
  notes.RemoveAt(2);
  notes.RemoveAt(2);
  EXPECT_EQ(notes.Get(2), "three");
}

// Builds 10003 goods of one line each with notes n1 to n10003. Choosing goods 10002 and 10003 must
// show their own notes, so notes past the ten-thousandth row are kept.
TEST_F(MasterDetail, ABillOfMoreThanTenThousandLinesKeepsEveryNote) {
  Bill b = SampleBill("0000000001", 1);
  Goods g = b.goods[0];
  g.lines.resize(1);
  b.goods.clear();
  for (int i = 1; i <= 10003; ++i) {
    g.code = std::to_string(10000000 + i);
    g.note = "n" + std::to_string(i);
    b.goods.push_back(g);
  }
  TFrmTenorPrice* w = OpenBill(b);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->acg_sp->UserClickCell(sp::kName, 10002));
  EXPECT_EQ(w->memospbz->Text(), "n10002");
  ASSERT_TRUE(w->acg_sp->UserClickCell(sp::kName, 10003));
  EXPECT_EQ(w->memospbz->Text(), "n10003");
}

}  // namespace
}  // namespace zid::testing
