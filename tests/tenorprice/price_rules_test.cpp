// The rules of the pricing window as case tables: the derived cells of a department line,
// the footer's previous prices, tax-rate and supplier cells, the checks before a goods line
// is left, the bill's date span, the making date typed into the date box, a spreadsheet's
// block as pasted, and the history Ctrl+Z takes back.

#include <gtest/gtest.h>

#include "tenorprice/grid_columns.h"
#include "tenorprice/rules/cell_history.h"
#include "tenorprice/rules/date_span.h"
#include "tenorprice/rules/line_check.h"
#include "tenorprice/rules/making_date.h"
#include "tenorprice/rules/paste_block.h"
#include "tenorprice/rules/price_cells.h"
#include "tenorprice/rules/price_edits.h"

namespace zid::rules {
namespace {

// A department line with the given cells set.
Cells Line(std::initializer_list<std::pair<int, const char*>> set) {
  // 43 empty cells, one per department column, with only the given columns filled.
  Cells c(43);
  for (const auto& [col, text] : set) c[static_cast<size_t>(col)] = text;
  return c;
}

// Each case derives a line at tax rate t and checks its formatted cells. In the first case cost 8
// with tax is 9.04 and 80% of sale price 10 gives 8, so the margin is 0 without tax and (8 − 9.04)
// / 9.04 = −11.50% with it. The equal previous price gives the flat sign.
TEST(PriceCells, DerivedCellsOfALine) {
  const struct {
    const char* name;
    double t;
    Cells line;
    std::vector<std::pair<int, const char*>> expected;
  } cases[] = {
      {"discount of a sale price",
       0.13,
       Line({{dept::kLastCost, "8"},
             {dept::kSalePrice, "10"},
             {dept::kPriceMode, "折扣率"},
             {dept::kLimitedPrice, "80"},
             {dept::kOldLimitedPrice, "80"}}),
       {{dept::kCostTax, "9.0400"},
        {dept::kCostNoTax, "8.0000"},
        {dept::kSalePrice, "10.00"},
        {dept::kSaleMarginNoTax, "25.00%"},
        {dept::kLimitedPrice, "80.00%"},
        {dept::kMarginNoTax, "0.00%"},
        {dept::kMarginTax, "-11.50%"},
        {dept::kSign, "─"}}},
      {"special supply price",
       0.13,
       Line({{dept::kLastCost, "8"},
             {dept::kPriceMode, "定价"},
             {dept::kLimitedPrice, "15"},
             {dept::kSupply, "10"},
             {dept::kOldLimitedPrice, "12"}}),
       {{dept::kSupplyTax, "11.3000"},
        {dept::kSupplyNoTax, "10.0000"},
        {dept::kLimitedPrice, "15.00"},
        {dept::kMarginNoTax, "50.00%"},
        {dept::kMarginTax, "32.74%"},
        {dept::kSign, "↑"}}},
      {"zero tax and no prices",
       0,
       Line({{dept::kLastCost, "8"}, {dept::kMemberPrice, "9.5"}, {dept::kLimitedPrice, "0"}}),
       {{dept::kCostTax, "8.0000"},
        {dept::kCostNoTax, "8.0000"},
        {dept::kMemberPrice, "9.50"},
        {dept::kMemberMarginTax, "18.75%"},
        {dept::kSalePrice, ""},
        {dept::kLimitedPrice, ""},
        {dept::kMarginTax, ""},
        {dept::kSupplyTax, ""}}},
  };
  // In the second case 15 over supply 10 gives 50% without tax, (15 − 11.3) / 11.3 = 32.74% with
  // it, and a rise over the previous 12. In the third case zero tax makes the cost with tax equal
  // the cost, member price 9.5 over 8 gives 18.75%, and a zero limited price and the absent prices
  // show empty.
  for (const auto& c : cases) {
    Cells line = c.line;
    DeriveLine(line, c.t);
    for (const auto& [col, text] : c.expected)
      EXPECT_EQ(line[static_cast<size_t>(col)], text) << c.name << ", column " << col;
  }
}

// In discount mode the effective price is the rate times the sale price, so 85% of 20 = 17.00; in
// fixed mode it is the limited price in two decimals. Signs compare both values rounded to two
// decimals: 12.341 counts as 12.34, a trailing percent sign is ignored, and two empty cells are
// equal.
TEST(PriceCells, EffectivePriceAndTheSignAgainstThePreviousPrice) {
  EXPECT_EQ(
      EffectivePrice(Line(
          {{dept::kPriceMode, "折扣率"}, {dept::kSalePrice, "20"}, {dept::kLimitedPrice, "85"}})),
      "17.00");
  EXPECT_EQ(EffectivePrice(Line({{dept::kPriceMode, "定价"}, {dept::kLimitedPrice, "17"}})),
            "17.00");
  const struct {
    const char *limited, *previous, *sign;
  } signs[] = {{"12.34", "12.341", "─"},
               {"12.33", "12.341", "↓"},
               {"12.35", "12.341", "↑"},
               {"80.00%", "80", "─"},
               {"", "", "─"}};
  for (const auto& s : signs)
    EXPECT_EQ(RiseOrFall(s.limited, s.previous), s.sign) << s.limited << " / " << s.previous;
}

// A previous limited price of 9 shows as 9.00, and a previous supply of 10 shows as 11.3000 with
// tax and 10.0000 without. A line with neither gives three empty texts.
TEST(PriceCells, FooterTaxRatesAndSupplierPrices) {
  const OriginalPrices o =
      OriginalPricesOf(Line({{dept::kOldLimitedPrice, "9"}, {dept::kOldSupply, "10"}}), 0.13);
  EXPECT_EQ(o.limited + "|" + o.supplyTax + "|" + o.supplyNoTax, "9.00|11.3000|10.0000");
  const OriginalPrices none = OriginalPricesOf(Line({}), 0.13);
  EXPECT_EQ(none.limited + none.supplyTax + none.supplyNoTax, "");

  const struct {
    const char *cell, *shown;
    double rate;
  } rates[] = {{"13", "13.00%", 0.13},
               {"13.00%", "13.00%", 0.13},
               {"0", "", 0},
               {"", "", 0},
               {"6.5", "6.50%", 0.065},
               {"013.00%", "13.00%", 0.13},
               {"-3.00%", "-3.00%", -0.03}};
  // A tax cell is read as a percentage with or without its sign and shown in two decimals without
  // leading zeros; zero or empty shows empty with rate 0. IsShownTaxRate holds only when the cell
  // already equals its shown form, so "0" fails while "" passes.
  for (const auto& r : rates) {
    EXPECT_EQ(TaxRateCell(r.cell), r.shown) << r.cell;
    EXPECT_EQ(IsShownTaxRate(r.cell), r.shown == std::string(r.cell)) << r.cell;
    EXPECT_DOUBLE_EQ(TaxRate(r.cell), r.rate) << r.cell;
  }

  Cells supplier(13);
  supplier[gys::kCost] = "8";
  supplier[gys::kTop] = "9";
  // Cost 8 and top price 9 gain tax at 0.13, giving 9.0400 and 9 × 1.13 = 10.1700.
  DeriveSupplierPrices(supplier, 0.13);
  EXPECT_EQ(supplier[gys::kCostNoTax] + "|" + supplier[gys::kCostTax] + "|" +
                supplier[gys::kTopNoTax] + "|" + supplier[gys::kTopTax],
            "8.0000|9.0400|9.0000|10.1700");
}

// A line of department "1001" with the given cells set.
Cells DeptLine(std::initializer_list<std::pair<int, const char*>> set) {
  // The department code matters because a line without one is left unchecked, as the last edit
  // case shows.
  Cells c = Line(set);
  c[dept::kCode] = "1001";
  return c;
}

// Worked: 11.3 with tax at 0.13 gives a supply of 10, and against the fixed 15 margins of 50% and
// (15 − 11.3) / 11.3 = 32.74%. A rate of 85 on sale price 20 gives 17, so the margins are (17 −
// 10) / 10 = 70% and (17 − 11.3) / 11.3 = 50.44%.
TEST(PriceEdits, ALeftCellIsNormalisedAndItsDependentCellsFollow) {
  using K = CellVerdict::Kind;
  const Cells fixed15 = DeptLine({{dept::kPriceMode, "定价"}, {dept::kLimitedPrice, "15"}});
  const Cells discount20 = DeptLine({{dept::kPriceMode, "折扣率"},
                                     {dept::kSalePrice, "20.00"},
                                     {dept::kCostNoTax, "10.0000"},
                                     {dept::kCostTax, "11.3000"}});
  // Switching the mode converts the limited price both ways, 85% of 20 to 17.00 and back, but
  // keeps 17.00 when there is no sale price. A 20% margin over 10 gives 12.00 in fixed mode and is
  // refused in discount mode without a sale price.
  const struct {
    const char* name;
    Cells line;
    int col;
    const char* typed;
    double t;
    std::vector<std::pair<int, const char*>> expected;
    // Taken unless the case names another kind.
    K kind = K::Taken;
  } cases[] = {
      {"supply price with tax",
       fixed15,
       dept::kSupplyTax,
       "11.3",
       0.13,
       {{dept::kSupply, "10"},
        {dept::kSupplyNoTax, "10.0000"},
        {dept::kSupplyTax, "11.3000"},
        {dept::kMarginNoTax, "50.00%"},
        {dept::kMarginTax, "32.74%"}}},
      {"supply price without tax",
       fixed15,
       dept::kSupplyNoTax,
       "10",
       0.13,
       {{dept::kSupplyTax, "11.3000"}, {dept::kSupplyNoTax, "10.0000"}, {dept::kSupply, "10"}}},
      {"the same supply price again changes nothing else",
       DeptLine({{dept::kSupply, "10"}, {dept::kMarginTax, "x"}}),
       dept::kSupplyTax,
       "11.3",
       0.13,
       {{dept::kSupplyTax, "11.3000"}, {dept::kMarginTax, "x"}}},
      {"a rate of the sale price",
       discount20,
       dept::kLimitedPrice,
       "85",
       0.13,
       {{dept::kLimitedPrice, "85.00%"},
        {dept::kMarginNoTax, "70.00%"},
        {dept::kMarginTax, "50.44%"}}},
      {"a rate turned into a price",
       DeptLine(
           {{dept::kPriceMode, "定价"}, {dept::kSalePrice, "20"}, {dept::kLimitedPrice, "85.00%"}}),
       dept::kPriceMode,
       nullptr,
       0.13,
       {{dept::kLimitedPrice, "17.00"}}},
      {"a price turned into a rate",
       DeptLine({{dept::kPriceMode, "折扣率"},
                 {dept::kSalePrice, "20"},
                 {dept::kLimitedPrice, "17.00"}}),
       dept::kPriceMode,
       nullptr,
       0.13,
       {{dept::kLimitedPrice, "85.00%"}}},
      {"no sale price to take a rate of",
       DeptLine({{dept::kPriceMode, "折扣率"}, {dept::kLimitedPrice, "17.00"}}),
       dept::kPriceMode,
       nullptr,
       0.13,
       {{dept::kLimitedPrice, "17.00"}}},
      {"a margin over the supply price",
       DeptLine({{dept::kPriceMode, "定价"}, {dept::kSupplyNoTax, "10.0000"}}),
       dept::kMarginNoTax,
       "20",
       0.13,
       {{dept::kMarginNoTax, "20.00%"}, {dept::kLimitedPrice, "12.00"}}},
      {"a margin in mode 折扣率 without a sale price",
       DeptLine({{dept::kPriceMode, "折扣率"}, {dept::kSupplyNoTax, "10.0000"}}),
       dept::kMarginNoTax,
       "20",
       0.13,
       {},
       K::Refused},
      {"a limited price of zero",
       DeptLine(
           {{dept::kPriceMode, "定价"}, {dept::kSupplyTax, "11.3000"}, {dept::kMarginTax, "x"}}),
       dept::kLimitedPrice,
       "0",
       0.13,
       {{dept::kLimitedPrice, ""}, {dept::kMarginTax, ""}, {dept::kMarginNoTax, ""}}},
      {"limits", fixed15, dept::kPerCustomer, "0", 0.13, {{dept::kPerCustomer, "0.00"}}},
      {"a time of day", fixed15, dept::kStartTime, "0930", 0.13, {{dept::kStartTime, "0930"}}},
      {"three digits", fixed15, dept::kStartTime, "930", 0.13, {}, K::Error},
      {"hour 24", fixed15, dept::kEndTime, "2460", 0.13, {}, K::Error},
      {"no number", fixed15, dept::kSupplyNoTax, "1,5", 0.13, {}, K::NotANumber},
      {"beyond any number", fixed15, dept::kSupplyNoTax, "1e400", 0.13, {}, K::NotANumber},
      {"tax rate -100",
       fixed15,
       dept::kSupplyNoTax,
       "10",
       -1,
       {{dept::kSupplyTax, ""}, {dept::kSupply, "0"}, {dept::kSupplyNoTax, ""}}},
      {"a line without a department",
       Line({{dept::kPriceMode, "定价"}}),
       dept::kSupplyNoTax,
       "abc",
       0.13,
       {{dept::kSupplyNoTax, "abc"}}},
  };
  // A null typed text leaves the line as given, so only the cells depending on that column are
  // recomputed. The expected message follows from the kind, and no cell may hold inf or nan, not
  // even with tax rate −1, where 1 + t is zero.
  for (const auto& c : cases) {
    Cells line = c.line;
    if (c.typed) line[static_cast<size_t>(c.col)] = c.typed;
    const CellVerdict v = ValidatePriceValue(line, c.col, c.t);
    EXPECT_EQ(v.kind, c.kind) << c.name;
    const char* said = c.kind == K::Refused ? "销售单价为零，不能按折扣率计算！"
                       : c.kind == K::Error ? "非法时间！"
                                            : "";
    EXPECT_EQ(v.text, said) << c.name;
    for (const auto& [col, text] : c.expected)
      EXPECT_EQ(line[static_cast<size_t>(col)], text) << c.name << ", column " << col;
    for (const std::string& cell : line) {
      EXPECT_EQ(cell.find("inf"), std::string::npos) << c.name;
      EXPECT_EQ(cell.find("nan"), std::string::npos) << c.name;
    }
  }
}

// ValidatePriceValue sets the sign as part of the edit, with the previous price 12.341 rounded to
// 12.34 before comparing.
TEST(PriceEdits, TheSignComparesWithThePreviousPriceInTwoDecimals) {
  for (const auto& [typed, sign] :
       {std::pair{"12.34", "─"}, std::pair{"12.33", "↓"}, std::pair{"12.35", "↑"}}) {
    Cells line = DeptLine({{dept::kPriceMode, "定价"},
                           {dept::kOldLimitedPrice, "12.341"},
                           {dept::kLimitedPrice, typed}});
    ValidatePriceValue(line, dept::kLimitedPrice, 0.13);
    EXPECT_EQ(line[dept::kSign], sign) << typed;
  }
}

// Price columns take digits, the point, backspace and enter, but no letters, minus or percent. The
// start time takes digits and backspace only, and the card limit takes no point. The
// supply-without-tax and negative-sale columns accept the listed characters too.
TEST(PriceEdits, KeysByColumn) {
  const struct {
    int col;
    std::u32string_view accepted, discarded;
  } cases[] = {
      {dept::kSupplyTax, U"0123456789.\b\r", U"a-%"},
      {dept::kLimitedPrice, U"5.", U"x"},
      {dept::kStartTime, U"09\b", U".a"},
      {dept::kCardLimit, U"7", U"."},
      {dept::kSupplyNoTax, U"a-.%", U""},
      {dept::kNegativeSale, U"是", U""},
  };
  for (const auto& c : cases) {
    for (char32_t ch : c.accepted) EXPECT_TRUE(PriceKeyAccepted(c.col, ch)) << c.col;
    for (char32_t ch : c.discarded) EXPECT_FALSE(PriceKeyAccepted(c.col, ch)) << c.col;
  }
}

// The time check comes before the mode check, so a category line without an end time gets the time
// message, not the mode one. A category line needs discount mode, while an ordinary line may use
// either mode.
TEST(LineCheck, AGoodsLineIsLeftOnlyWithTimesAndCategoriesOnlyWithDiscounts) {
  const Cells fixed =
      Line({{dept::kStartTime, "0800"}, {dept::kEndTime, "2200"}, {dept::kPriceMode, "定价"}});
  const Cells discount =
      Line({{dept::kStartTime, "0800"}, {dept::kEndTime, "2200"}, {dept::kPriceMode, "折扣率"}});
  const Cells noEnd = Line({{dept::kStartTime, "0800"}, {dept::kPriceMode, "折扣率"}});
  const struct {
    const Cells* line;
    bool category;
    const char* refusal;
  } cases[] = {
      {&fixed, false, ""},
      {&discount, true, ""},
      {&noEnd, false, "起始时间和结束时间都不能为空或不填！"},
      {&fixed, true, "对商品大类定价，价格方式只能是折扣率方式！"},
      {&noEnd, true, "起始时间和结束时间都不能为空或不填！"},
  };
  for (const auto& c : cases) EXPECT_EQ(LineRefusal(*c.line, c.category), c.refusal);

  // A start date after the end date yields a warning naming the row, code and name, split by a
  // CRLF; equal dates give no warning.
  const Cells late = Line({{dept::kCode, "1001"},
                           {dept::kName, "一店"},
                           {dept::kStartDate, "20080201"},
                           {dept::kEndDate, "20080131"}});
  EXPECT_EQ(DateOrderWarning(late, 3), "第3行:1001 一店\r\n起始日期大于结束日期！");
  EXPECT_EQ(
      DateOrderWarning(Line({{dept::kStartDate, "20080131"}, {dept::kEndDate, "20080131"}}), 1),
      "");
}

// From a start in January the end may reach 31 March, and from 30 November it may reach 31 January
// of the next year, so the span runs to the end of the second month after the start month. A start
// before today, 20080115, or an end before the start is refused, and a single day is allowed.
TEST(DateSpan, CoversAtMostTheStartMonthAndTheTwoAfterIt) {
  const struct {
    const char *start, *end, *refusal;
  } cases[] = {
      {"20080115", "20080331", ""},
      {"20080115", "20080401", "特价期跨度不能大于3个月！"},
      {"20081130", "20090131", ""},
      {"20081130", "20090201", "特价期跨度不能大于3个月！"},
      {"20080114", "20080131", "起始日期不能比当前日期小！"},
      {"20080120", "20080119", "结束日期不能比起始日期小！"},
      {"20080115", "20080115", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DateSpanRefusal(c.start, c.end, "20080115"), c.refusal) << c.start << "-" << c.end;
}

// Dashes, slashes and points are accepted when used alike throughout, single-digit months and days
// are padded, and spaces are trimmed. Impossible months or days, mixed separators, words and
// two-digit years are refused. DashedDate only reformats eight-digit text, and its output reads
// back unchanged.
TEST(MakingDate, TypedDatesInTheirUsualForms) {
  const struct {
    const char *typed, *date;  // "" : refused
  } cases[] = {{"2008-01-15", "20080115"},
               {"2008/1/5", "20080105"},
               {"2008.01.15", "20080115"},
               {" 20080115 ", "20080115"},
               {"2008-13-01", ""},
               {"2008-02-30", ""},
               {"2008-01/15", ""},
               {"明天", ""},
               {"08-01-15", ""}};
  for (const auto& c : cases) EXPECT_EQ(ReadMakingDate(c.typed).value_or(""), c.date) << c.typed;
  EXPECT_EQ(DashedDate("20080115"), "2008-01-15");
  EXPECT_EQ(ReadMakingDate(DashedDate("20081231")).value_or(""), "20081231");
  EXPECT_EQ(DashedDate("2008"), "2008");
}

// CRLF and LF both end a row, and one trailing break adds no row. An empty inner line becomes a
// row of one empty cell, and n tabs give n + 1 cells.
TEST(PasteBlock, TabsAndLineBreaksOfASpreadsheetsCopy) {
  using Rows = std::vector<std::vector<std::string>>;
  const struct {
    const char* text;
    Rows rows;
  } cases[] = {{"", {}},
               {"12.5", {{"12.5"}}},
               {"0800\t2000\r\n0900\t\r\n", {{"0800", "2000"}, {"0900", ""}}},
               {"a\n\nb", {{"a"}, {""}, {"b"}}},
               {"\t\t", {{"", "", ""}}}};
  for (const auto& c : cases) EXPECT_EQ(ParseCellBlock(c.text), c.rows) << c.text;
}

// Each step holds every cell it changed; an edit not yet done goes back first; the oldest
// steps fall off past the depth.
TEST(CellHistory, StepsGoBackNewestFirst) {
  CellHistory h;
  // Two lines of three cells; Reset makes them the baseline that the first Record compares
  // against.
  Lines lines = {{"1001", "", ""}, {"1002", "", ""}};
  h.Reset(lines);
  lines[0][1] = "15.00";
  lines[0][2] = "↑";
  EXPECT_TRUE(h.Record(lines));
  EXPECT_FALSE(h.Record(lines)) << "nothing changed, no step";
  lines[1][1] = "9";  // typed, not yet left
  // The typed 9 is not recorded, so the first Undo returns it alone, with its before value, ahead
  // of the recorded step of two cells, 15.00 and the sign.
  EditStep step = h.Undo(lines);
  ASSERT_EQ(step.size(), 1u);
  EXPECT_EQ(step[0].line, 1u);
  EXPECT_EQ(step[0].before, "");
  lines[1][1] = "";
  step = h.Undo(lines);
  ASSERT_EQ(step.size(), 2u);
  EXPECT_EQ(step[1].before, "");
  // Nothing is left to take back after both steps.
  EXPECT_TRUE(h.Undo({{"1001", "", ""}, {"1002", "", ""}}).empty());

  // kDepth + 5 records change the cell to 0, then 1 and so on, but only the newest kDepth steps
  // remain, the oldest of them changing 4 to 5. Undoing all of them, with the test writing each
  // before value back itself, therefore ends at 4.
  for (size_t i = 0; i < CellHistory::kDepth + 5; ++i) {
    lines[0][1] = std::to_string(i);
    h.Record(lines);
  }
  size_t steps = 0;
  for (EditStep s = h.Undo(lines); !s.empty(); s = h.Undo(lines), ++steps) {
    lines[0][1] = s[0].before;
  }
  EXPECT_EQ(steps, CellHistory::kDepth);
  EXPECT_EQ(lines[0][1], "4");
}

}  // namespace
}  // namespace zid::rules
