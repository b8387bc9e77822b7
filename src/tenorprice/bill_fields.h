#pragma once
// Fields of the pricing bill's data sets and the slots of the bill array that carries a
// whole bill (or the goods of a goods request) to and from the coordinator.

#include <vector>

#include "platform/data_packet.h"

namespace zid::bill {

// Slots of the bill array (bounds 0 to 10); 5, 7, 8 and 9 stay empty.
inline constexpr int kHeaderSlot = 0, kGoodsSlot = 1, kBarcodeSlot = 2, kSupplierSlot = 3,
                     kBundleSlot = 4, kDeptLineSlot = 6, kAttributeSlot = 10;
inline constexpr int kBillArrayHigh = 10;

// The bill type of this window.
inline constexpr const char* kBillType = "3";

const std::vector<FieldDef>& HeaderFields();       // cdszb
const std::vector<FieldDef>& GoodsFields();        // cdssp
const std::vector<FieldDef>& DeptLineFields();     // cdslsdzb
const std::vector<FieldDef>& BarcodeFields();      // cdstm
const std::vector<FieldDef>& SupplierFields();     // cdsgys
const std::vector<FieldDef>& BundleFields();       // cdskb
const std::vector<FieldDef>& AttributeFields();    // cdssx
const std::vector<FieldDef>& DeptRequestFields();  // cdsgetbm
const std::vector<FieldDef>& ImportFields();       // cdsgetsp

}  // namespace zid::bill
