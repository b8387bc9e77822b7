#pragma once
// Price-cell arithmetic of the pricing window: what the derived cells of a department line,
// the footer "原价格:" and a supplier's prices read, given the cells they derive from. Free
// functions over texts and numbers; the column numbers are grid_columns.h. t is the goods'
// input tax rate as a fraction (13% gives 0.13).

#include <string>
#include <string_view>
#include <vector>

namespace zid::rules {

using Cells = std::vector<std::string>;

// The tax rate of a goods-grid rate cell ("13.00%", "13" or empty) as a fraction.
double TaxRate(std::string_view cell);
// A goods-grid rate cell as it is shown: "0.00%", empty when zero.
std::string TaxRateCell(std::string_view cell);
// The cell reads as shown already (TaxRateCell would give it back): the rows shown before
// need no new text when the user only moves between lines.
bool IsShownTaxRate(std::string_view cell);

// The effective limited price P of a department line, "0.00": the limited price in mode
// "定价", that share of the sale price in mode "折扣率".
std::string EffectivePrice(const Cells& line);
// "↑", "─" or "↓": the limited price against the previous one rounded to two decimals.
std::string RiseOrFall(std::string_view limited, std::string_view previousLimited);
// Rewrites the derived cells of a department line from its prices: costs with and without
// tax, margins, the prices reformatted, the special supply prices, the sign.
void DeriveLine(Cells& line, double t);

// The footer's previous limited price and previous special supply price, for a line.
struct OriginalPrices {
  std::string limited, supplyNoTax, supplyTax;
};
OriginalPrices OriginalPricesOf(const Cells& line, double t);

// A supplier row's purchase prices with and without tax, from its prices without tax.
void DeriveSupplierPrices(Cells& supplier, double t);

}  // namespace zid::rules
