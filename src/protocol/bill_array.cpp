/*
 * Builds the empty arrays of bill and import requests, and reads one slot of such an array as a
 * packet.
 */
#include "protocol/bill_array.h"

#include <string>

#include "platform/errors.h"

namespace zid::bill {

Variant MakeBillArray() {
  return Variant::MakeArray(0, kBillArrayHigh);
}

Variant MakeImportArray() {
  return Variant::MakeArray(0, kImportArrayHigh);
}

PacketPtr SlotPacket(const Variant& array, int slot) {
  if (!array.IsArray()) return nullptr;
  const VariantArray& a = array.Array();
  if (slot < a.lowBound || slot > a.HighBound()) return nullptr;
  const Variant& v = array[slot];
  // Missing, empty and null slots all read as no packet. Only a slot holding some other kind of
  // value raises Error.
  if (v.IsEmptyOrNull()) return nullptr;
  if (!v.IsPacket()) throw Error("单据数组第 " + std::to_string(slot) + " 项不是数据包");
  return v.Packet();
}

}  // namespace zid::bill
