#pragma once
// Moving rows between statements and packets with known field types, and the text of the
// requests of the numbered services.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "coordinator/schema.h"
#include "platform/data_packet.h"
#include "platform/variant.h"

namespace zid::coord {

class Statement;

// Appends every row of `stmt` to `out`; column i of the statement fills field i.
void AppendRows(Statement& stmt, PacketBuilder& out);

// Binds parameter `param` to the cell (row, field) of `packet` as a value of `kind`; a
// field index below 0, a null cell or an empty text binds NULL. Raises Refusal naming the
// field when a text is not the number the column needs.
void BindCell(Statement& stmt, int param, const DataPacket& packet, size_t row, int field,
              ColKind kind);

// The text of a request (protocol/requests.h reads its fields); Refusal when it is no text.
std::string RequestText(const Variant& request);
// Raises Refusal unless `ym` is a year-month.
void CheckYearMonth(std::string_view ym);

// Codes for a refusal text: "a, b, c".
template <class Range>
std::string JoinTexts(const Range& items) {
  std::string out;
  for (const auto& s : items) out += (out.empty() ? "" : ", ") + std::string(s);
  return out;
}

}  // namespace zid::coord
