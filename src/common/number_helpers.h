#pragma once
// Numbers in grid cells and requests. Cells hold texts: an empty cell reads as 0, zero is
// shown empty, rates carry a literal "%" suffix, prices use "0.00".

#include <cstdint>
#include <string>
#include <string_view>

namespace zid {

// Not blank after trimming, and a 64-bit integer.
bool IsInt64Text(std::string_view text);

// 0 for an empty text; otherwise one trailing "%" is dropped and the rest must be a decimal
// number: "12.5%" gives 12.5, "%" raises ConvertError.
double TextToNumber(std::string_view text);
// 0 for an empty text; otherwise a 32-bit integer or ConvertError.
int TextToInt(std::string_view text);

// The text itself unless it reads as zero ("0.00" -> "").
std::string BlankIfZero(std::string_view text);

// The value's decimal text made n characters long: padded with "0" on the left (after a
// minus sign), or cut to its last n characters when longer and `cut` is set.
std::string PadIntText(int n, bool cut, std::int64_t value);

// The markup of price a over cost b, (a / b - 1) * 100 as "0.00%"; empty when either is 0.
std::string PercentOver(std::string_view a, std::string_view b);
// base * (percent / 100 + 1) as "0.00"; the fallback when either is 0.
std::string ApplyPercent(std::string_view percent, std::string_view base,
                         std::string_view fallback);

}  // namespace zid
