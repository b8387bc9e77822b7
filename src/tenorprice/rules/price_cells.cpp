/*
 * Derives the shown cells of a department line, such as costs with and without tax, margins,
 * reformatted prices and the rise/fall sign, from its entered prices and the tax fraction t. The
 * texts are written in an order where each margin reads cost and price cells already reformatted
 * earlier in the same call.
 */
#include "tenorprice/rules/price_cells.h"

#include "common/number_helpers.h"
#include "platform/number_text.h"
#include "tenorprice/grid_columns.h"
#include "tenorprice/rules/cell_math.h"

namespace zid::rules {
namespace {

// A short "0.00%" text other than zero: formatting it again gives the same text.
bool IsFormattedRate(std::string_view text) {
  // "13.00%" has size 6, so its dot is expected at index 2; any other position or a missing '%'
  // fails.
  if (text.size() < 5 || text.size() > 12 || text.back() != '%') return false;
  const size_t dot = text.size() - 4;
  if (text[dot] != '.') return false;
  bool nonZero = false;
  for (size_t i = 0; i < text.size() - 1; ++i) {
    const char c = text[i];
    if (i == dot) continue;
    // A minus sign is allowed only first, and only with a digit between it and the dot.
    if (c == '-' && i == 0 && dot > 1) continue;
    if (c < '0' || c > '9') return false;
    nonZero = nonZero || c != '0';
  }
  // No leading zero before other digits ("013.00%" is written "13.00%").
  const size_t first = text[0] == '-' ? 1 : 0;
  // A zero is allowed in front only as the sole integer digit, as in "0.50%".
  if (text[first] == '0' && first + 1 < dot) return false;
  // "0.00%" is not accepted, so a zero rate goes through TaxRateCell and comes out empty.
  return nonZero;
}

bool Discount(const Cells& line) {
  return line[dept::kPriceMode] == "折扣率";
}

double Num(const Cells& line, int col) {
  return TextToNumber(line[static_cast<size_t>(col)]);
}

}  // namespace

double TaxRate(std::string_view cell) {
  // "13.00%" or "13" gives 0.13.
  return TextToNumber(cell) / 100;
}

bool IsShownTaxRate(std::string_view cell) {
  return cell.empty() || IsFormattedRate(cell);
}

std::string TaxRateCell(std::string_view cell) {
  // Texts already shown are returned as they are, so they are not parsed and formatted again.
  if (IsShownTaxRate(cell)) return std::string(cell);
  return BlankIfZero(FormatPercent2(TextToNumber(cell)));
}

std::string EffectivePrice(const Cells& line) {
  const double limited = Num(line, dept::kLimitedPrice);
  // In discount mode the limited cell is a rate: 80 with a sale price of 10.00 gives "8.00".
  return Format2(Discount(line) ? Times(limited, Num(line, dept::kSalePrice)) / 100 : limited);
}

std::string RiseOrFall(std::string_view limited, std::string_view previousLimited) {
  const double v = TextToNumber(limited);
  // The previous price is rounded to two decimals first, so 9.999 compares as 10.00.
  const double o = TextToNumber(Format2(TextToNumber(previousLimited)));
  return v > o ? "↑" : v == o ? "─" : "↓";
}

void DeriveLine(Cells& c, double t) {
  const auto set = [&](int col, std::string v) { c[static_cast<size_t>(col)] = std::move(v); };
  const auto text = [&](int col) -> const std::string& { return c[static_cast<size_t>(col)]; };

  set(dept::kCostTax, Blank4(Num(c, dept::kLastCost) * (1 + t)));
  set(dept::kCostNoTax, Blank4(Ratio(Num(c, dept::kCostTax), 1 + t)));
  set(dept::kSalePrice, Blank2(Num(c, dept::kSalePrice)));
  set(dept::kSaleMarginNoTax, Margin(text(dept::kSalePrice), text(dept::kCostNoTax)));
  set(dept::kSaleMarginTax, Margin(text(dept::kSalePrice), text(dept::kCostTax)));
  set(dept::kMemberPrice, Blank2(Num(c, dept::kMemberPrice)));
  set(dept::kMemberMarginNoTax, Margin(text(dept::kMemberPrice), text(dept::kCostNoTax)));
  set(dept::kMemberMarginTax, Margin(text(dept::kMemberPrice), text(dept::kCostTax)));
  set(dept::kLowestPrice, Blank2(Num(c, dept::kLowestPrice)));

  // P is computed before the limited cell is reformatted, from its text as entered.
  const std::string p = EffectivePrice(c);
  const double limited = Num(c, dept::kLimitedPrice);
  set(dept::kLimitedPrice, Discount(c) ? BlankPercent(limited) : Blank2(limited));

  set(dept::kSupplyTax, Blank4(Num(c, dept::kSupply) * (1 + t)));
  set(dept::kSupplyNoTax, Blank4(Ratio(Num(c, dept::kSupplyTax), 1 + t)));
  // The special supply prices take the place of the last purchase costs for the margins when they
  // are present.
  const std::string& taxCost =
      text(dept::kSupplyTax).empty() ? text(dept::kCostTax) : text(dept::kSupplyTax);
  const std::string& noTaxCost =
      text(dept::kSupplyNoTax).empty() ? text(dept::kCostNoTax) : text(dept::kSupplyNoTax);
  set(dept::kMarginTax, Margin(p, taxCost));
  set(dept::kMarginNoTax, Margin(p, noTaxCost));
  set(dept::kSign, RiseOrFall(text(dept::kLimitedPrice), text(dept::kOldLimitedPrice)));
}

OriginalPrices OriginalPricesOf(const Cells& line, double t) {
  OriginalPrices o;
  // The previous special supply price with tax is rounded to four decimals before it is divided
  // back, so the no-tax price follows the shown text.
  o.limited = Blank2(Num(line, dept::kOldLimitedPrice));
  o.supplyTax = Blank4(Num(line, dept::kOldSupply) * (1 + t));
  o.supplyNoTax = Blank4(Ratio(TextToNumber(o.supplyTax), 1 + t));
  return o;
}

void DeriveSupplierPrices(Cells& s, double t) {
  const double cost = Num(s, gys::kCost), top = Num(s, gys::kTop);
  // The supplier's prices are without tax; they are only reformatted here, and the with-tax cells
  // multiply by 1 + t.
  s[gys::kCostNoTax] = Blank4(cost);
  s[gys::kTopNoTax] = Blank4(top);
  s[gys::kCostTax] = Blank4(cost * (1 + t));
  s[gys::kTopTax] = Blank4(top * (1 + t));
}

}  // namespace zid::rules
