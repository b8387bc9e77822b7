#pragma once
// Column numbers of the pricing window's grids, as every handler addresses the cells.

namespace zid {

namespace sp {  // goods grid acg_sp
inline constexpr int kLineNo = 0, kCode = 1, kNumber = 2, kName = 3, kOrigin = 4, kSpec = 5,
                     kBrand = 6, kTaxIn = 7, kTaxOut = 8, kUnit = 9, kMakerCode = 10,
                     kMakerName = 11, kChangeDate = 12, kShelfLife = 13, kDecimals = 14,
                     kSeasonFrom = 15, kSeasonTo = 16, kRemark = 17, kArchiveDate = 18, kLevel = 20,
                     kLeaf = 21, kBatch = 22, kColour = 23, kPurchase = 27, kWeighing = 29;
}  // namespace sp

namespace dept {  // department price grid acg_bm; lines from row 2, footer last
inline constexpr int kFirstLine = 2;
inline constexpr int kLineNo = 0, kCode = 1, kName = 2, kSign = 3, kCostNoTax = 8, kCostTax = 9,
                     kSaleMarginNoTax = 10, kSaleMarginTax = 11, kSalePrice = 12,
                     kMemberMarginNoTax = 13, kMemberMarginTax = 14, kMemberPrice = 15,
                     kLowestPrice = 16, kOldStartDate = 17, kOldEndDate = 18, kOldPerCustomer = 19,
                     kOldLimitedPrice = 20, kOldCardLimit = 21, kSupplyNoTax = 22, kSupplyTax = 23,
                     kMarginNoTax = 24, kMarginTax = 25, kPriceMode = 26, kStartTime = 27,
                     kEndTime = 28, kTotalLimit = 29, kPerCustomer = 30, kPerPeriod = 31,
                     kLimitedPrice = 32, kCardLimit = 33, kNegativeSale = 34, kBusinessState = 35,
                     kStartDate = 36, kEndDate = 37, kKind = 38, kOldSupply = 39, kSupply = 40,
                     kLastCost = 41, kCategory = 42;
inline constexpr int kFirstEditable = 22, kLastEditable = 34;
}  // namespace dept

namespace tm {  // barcode grid acg_tm
inline constexpr int kGoods = 0, kLineNo = 1, kBarcode = 2, kUnit = 3, kRatio = 4, kOrigin = 5,
                     kSpec = 6;
}
namespace kb {  // bundle grid acg_kb
inline constexpr int kGoods = 0, kCode = 1, kNumber = 2, kName = 3, kQuantity = 4;
}
namespace sx {  // attribute grid acg_sx
inline constexpr int kGoods = 0, kSerial = 1, kCode = 2, kName = 3;
}
namespace gys {  // supplier grid acg_gys
inline constexpr int kGoods = 0, kLineNo = 2, kCode = 3, kName = 4, kCostNoTax = 5, kCostTax = 6,
                     kTopNoTax = 7, kTopTax = 8, kTimeLimit = 9, kMode = 10, kCost = 11, kTop = 12;
}

}  // namespace zid
