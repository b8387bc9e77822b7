#include "tenorprice/rules/price_edits.h"

#include <cmath>

#include "common/number_helpers.h"
#include "platform/errors.h"
#include "platform/number_text.h"
#include "tenorprice/grid_columns.h"
#include "tenorprice/rules/cell_math.h"
#include "tenorprice/rules/price_cells.h"

namespace zid::rules {
namespace {

using Kind = CellVerdict::Kind;

// A cell read as a number: empty is 0, one trailing "%" is dropped; anything else that is
// no finite number raises ConvertError.
double Num(const Cells& line, int col) {
  const std::string& text = line[static_cast<size_t>(col)];
  const double v = TextToNumber(text);
  if (!std::isfinite(v)) throw ConvertError("'" + text + "' 不是有效的数值");
  return v;
}

std::string& At(Cells& line, int col) {
  return line[static_cast<size_t>(col)];
}

bool Discount(const Cells& line) {
  return line[dept::kPriceMode] == "折扣率";
}

// A cost cell, or its purchase-price stand-in when it is empty.
const std::string& CostOr(const Cells& line, int col, int standIn) {
  const std::string& cost = line[static_cast<size_t>(col)];
  return cost.empty() ? line[static_cast<size_t>(standIn)] : cost;
}

// The margins of the effective price p over the special supply prices, or over the last
// purchase prices where those are empty.
void MarginsOf(Cells& line, const std::string& p) {
  At(line, dept::kMarginTax) = Margin(p, CostOr(line, dept::kSupplyTax, dept::kCostTax));
  At(line, dept::kMarginNoTax) = Margin(p, CostOr(line, dept::kSupplyNoTax, dept::kCostNoTax));
}

// A new special supply price with tax: the full-precision price without tax follows, then
// the price without tax shown and the margins.
void RecomputeSupply(Cells& line, double t) {
  At(line, dept::kSupply) = FloatToText(Ratio(Num(line, dept::kSupplyTax), 1 + t));
  At(line, dept::kSupplyNoTax) = Blank4(Num(line, dept::kSupply));
  MarginsOf(line, EffectivePrice(line));
}

// The limited price from an effective price p: the price itself, or in mode "折扣率" its
// share of the sale price, which a zero sale price cannot give.
CellVerdict RewriteLimited(Cells& line, const std::string& p) {
  if (!Discount(line)) {
    At(line, dept::kLimitedPrice) = p;
    return {};
  }
  const double sale = Num(line, dept::kSalePrice);
  if (sale == 0) return {Kind::Refused, "销售单价为零，不能按折扣率计算！"};
  At(line, dept::kLimitedPrice) = FormatPercent2(Ratio(TextToNumber(p), sale) * 100);
  return {};
}

// A margin typed over one of the special supply prices (`cost`); `other` and `otherCost`
// are the margin and price of the other kind.
CellVerdict TypedMargin(Cells& line, int margin, int cost, int other, int otherCost) {
  std::string p = EffectivePrice(line);
  At(line, margin) = BlankPercent(Num(line, margin));
  const double base = Num(line, cost);
  if (base != 0 &&
      line[static_cast<size_t>(margin)] == FormatPercent2((Ratio(TextToNumber(p), base) - 1) * 100))
    return {};
  p = WithPercent(line[static_cast<size_t>(margin)], line[static_cast<size_t>(cost)], p);
  At(line, other) = Margin(p, line[static_cast<size_t>(otherCost)]);
  return RewriteLimited(line, p);
}

CellVerdict TypedLimitedPrice(Cells& line) {
  const double v = Num(line, dept::kLimitedPrice);
  std::string p;
  if (Discount(line)) {
    At(line, dept::kLimitedPrice) = BlankPercent(v);
    p = Format2(Times(Num(line, dept::kLimitedPrice), Num(line, dept::kSalePrice)) / 100);
  } else {
    At(line, dept::kLimitedPrice) = Blank2(v);
    p = Format2(Num(line, dept::kLimitedPrice));
  }
  MarginsOf(line, p);
  At(line, dept::kSign) = RiseOrFall(line[dept::kLimitedPrice], line[dept::kOldLimitedPrice]);
  return {};
}

// The price mode was just chosen: the limited price turns into a rate of the sale price, or
// back into a price.
CellVerdict ChosenMode(Cells& line) {
  std::string& limited = At(line, dept::kLimitedPrice);
  if (limited.empty()) return {};
  const bool isRate = limited.back() == '%';
  const double sale = Num(line, dept::kSalePrice);
  if (Discount(line) && !isRate) {
    if (sale == 0) return {};
    At(line, dept::kMarginNoTax) = Margin(limited, line[dept::kSupplyNoTax]);
    At(line, dept::kMarginTax) = Margin(limited, line[dept::kSupplyTax]);
    limited = BlankPercent(Ratio(Num(line, dept::kLimitedPrice), sale) * 100);
  } else if (!Discount(line) && isRate) {
    limited = Blank2(Times(sale, Num(line, dept::kLimitedPrice)) / 100);
    At(line, dept::kMarginNoTax) = Margin(limited, line[dept::kSupplyNoTax]);
    At(line, dept::kMarginTax) = Margin(limited, line[dept::kSupplyTax]);
  }
  return {};
}

// Four digits that make a time of day, hours then minutes.
bool IsTimeOfDay(std::string_view text) {
  if (text.size() != 4) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  const int hours = (text[0] - '0') * 10 + (text[1] - '0');
  const int minutes = (text[2] - '0') * 10 + (text[3] - '0');
  return hours < 24 && minutes < 60;
}

CellVerdict Validate(Cells& line, int col, double t) {
  switch (col) {
    case dept::kSupplyNoTax:
      At(line, col) = Blank4(Num(line, col));
      if (line[dept::kSupplyNoTax] == Format4(Ratio(Num(line, dept::kSupplyTax), 1 + t))) return {};
      At(line, dept::kSupplyTax) = Blank4(Times(Num(line, dept::kSupplyNoTax), 1 + t));
      RecomputeSupply(line, t);
      return {};
    case dept::kSupplyTax:
      At(line, col) = Blank4(Num(line, col));
      if (line[dept::kSupplyTax] == Blank4(Times(Num(line, dept::kSupply), 1 + t))) return {};
      RecomputeSupply(line, t);
      return {};
    case dept::kMarginNoTax:
      return TypedMargin(line, col, dept::kSupplyNoTax, dept::kMarginTax, dept::kSupplyTax);
    case dept::kMarginTax:
      return TypedMargin(line, col, dept::kSupplyTax, dept::kMarginNoTax, dept::kSupplyNoTax);
    case dept::kLimitedPrice: return TypedLimitedPrice(line);
    case dept::kPriceMode: return ChosenMode(line);
    case dept::kStartTime:
    case dept::kEndTime:
      if (!IsTimeOfDay(line[static_cast<size_t>(col)])) return {Kind::Error, "非法时间！"};
      return {};
    case dept::kTotalLimit:
    case dept::kPerCustomer:
    case dept::kPerPeriod: At(line, col) = Format2(Num(line, col)); return {};
    default: return {};
  }
}

}  // namespace

bool PriceKeyAccepted(int col, char32_t ch) {
  if (ch == 8 || ch == U'\r') return true;
  const bool digit = ch >= U'0' && ch <= U'9';
  switch (col) {
    case dept::kSupplyTax:
    case dept::kMarginNoTax:
    case dept::kMarginTax:
    case dept::kTotalLimit:
    case dept::kPerCustomer:
    case dept::kPerPeriod:
    case dept::kLimitedPrice: return digit || ch == U'.';
    case dept::kStartTime:
    case dept::kEndTime:
    case dept::kCardLimit: return digit;
    default: return true;
  }
}

CellVerdict ValidatePriceValue(Cells& line, int col, double t) {
  if (line[dept::kCode].empty() || line[static_cast<size_t>(col)].empty()) return {};
  try {
    return Validate(line, col, t);
  } catch (const ConvertError&) {
    return {Kind::NotANumber, {}};
  }
}

bool StartTimeClash(const Cells& line, const Cells& other) {
  return other[dept::kCode] == line[dept::kCode] &&
         other[dept::kStartTime] == line[dept::kStartTime];
}

}  // namespace zid::rules
