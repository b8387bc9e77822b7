#pragma once
// Arithmetic on price cells that never shows what a division by zero or an overflow makes:
// a quotient by zero, or a result that is not a finite number, counts as zero, which the
// cells then show empty. Tax rate -100 (1 + t = 0), a cost of 0 and a sale price of 0 all
// reach these.

#include <string>
#include <string_view>

namespace zid::rules {

// a / b; 0 when b is 0 or the quotient is no finite number.
double Ratio(double a, double b);
// a * b; 0 when the product is no finite number.
double Times(double a, double b);

// "0.00", "0.0000" and "0.00%" of v, empty when they read as zero.
std::string Blank2(double v);
std::string Blank4(double v);
std::string BlankPercent(double v);

// The markup of a price text over a cost text, "0.00%"; empty when either is zero or the
// markup is no finite number.
std::string Margin(std::string_view price, std::string_view cost);
// base * (1 + percent / 100) as "0.00"; the fallback when either is zero or the result is
// no finite number.
std::string WithPercent(std::string_view percent, std::string_view base, std::string_view fallback);

}  // namespace zid::rules
