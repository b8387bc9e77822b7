#pragma once
// What the server itself holds every bill to, whatever window (or none) made it: a client
// that skips the window's checks gets no further. Checked when a bill is stored and again
// when it is executed; each refusal names the line and the goods.

#include <string>

#include "platform/data_packet.h"
#include "platform/variant.h"

namespace zid::coord {

class Database;

// Refuses a TAB or a line break in a key field (codes, numbers) of any packet of the bill:
// such a text would shift the fields of every TAB-separated request later built from it.
void CheckKeyTexts(const Variant& billArray, const char* action);

// The goods of `goods` (slot 1) and `lines` (slot 6) must lie within the maker's goods
// rights (by code prefix, or by classification, as the window's rights check decides); in a
// store's bill each goods must be one the store may price (its longest matching code prefix
// allows it). Every line needs valid four-digit times, valid dates in order spanning at most
// the start month and the two after it, a limited price and a price mode 0 or 1, no
// negative price or limit and only finite prices, a goods among the bill's goods lines and a
// start no other line of its goods and department has; a line of a goods category must be
// priced by discount rate.
void CheckBillRules(Database& db, const std::string& maker, const DataPacket* goods,
                    const DataPacket* lines, const char* action);

// What a stored bill must look like, whatever sent it: slot 6 holds a packet (the department
// lines), the header has at most one row and a valid making date, and no text is longer
// than its column holds (GBK bytes). `billArray` is an array.
void CheckBillShape(const Variant& billArray, const char* action);

// Only the goods rights of the rules above, for another employee than the maker.
void CheckGoodsRights(Database& db, const std::string& employee, const DataPacket* goods,
                      const DataPacket* lines, const char* action);

}  // namespace zid::coord
