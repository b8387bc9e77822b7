#pragma once
// The bill array: a variant array with bounds 0 to 10 whose slots hold data packets. It
// carries a whole bill both ways, and the goods of a goods request (slots 1 to 10).

#include "platform/data_packet.h"
#include "platform/variant.h"

namespace zid::bill {

// Slots of the bill array.
inline constexpr int kHeaderSlot = 0, kGoodsSlot = 1, kBarcodeSlot = 2, kSupplierSlot = 3,
                     kBundleSlot = 4, kDeptLineSlot = 6, kAttributeSlot = 10;
inline constexpr int kEmptySlots[] = {5, 7, 8, 9};
inline constexpr int kBillArrayHigh = 10;
inline constexpr int kImportArrayHigh = 9;

// The bill type of the pricing window ("限时限量定价单"), as requests carry it.
inline constexpr const char* kBillType = "3";
inline constexpr int kBillTypeNumber = 3;

// An empty bill array.
Variant MakeBillArray();
// The array of an import request (bounds 0 to 9): the lines in the goods slot, the
// departments in the department-line slot.
Variant MakeImportArray();

// Slot `slot` as a packet; null when the variant is no array, or the slot is missing or
// empty. Raises Error when the slot holds something other than a packet.
PacketPtr SlotPacket(const Variant& array, int slot);

}  // namespace zid::bill
