#include "coordinator/packet_io.h"

#include "coordinator/database.h"
#include "coordinator/server.h"
#include "platform/dates.h"
#include "platform/number_text.h"

namespace zid::coord {

void AppendRows(Statement& stmt, PacketBuilder& out) {
  stmt.Impl().AppendRows(out);
}

void BindCell(Statement& stmt, int param, const DataPacket& packet, size_t row, int field,
              ColKind kind) {
  if (field < 0 || packet.IsNull(row, field)) {
    stmt.BindNull(param);
    return;
  }
  const FieldType have = packet.Fields()[static_cast<size_t>(field)].type;
  if (kind == ColKind::Text || kind == ColKind::Memo) {
    if (IsTextType(have))
      stmt.Bind(param, packet.Text(row, field));
    else if (IsIntegerType(have))
      stmt.Bind(param, std::to_string(packet.Int(row, field)));
    else
      stmt.Bind(param, FloatToText(packet.Float(row, field)));
    return;
  }
  double value = 0;
  if (IsIntegerType(have)) {
    value = static_cast<double>(packet.Int(row, field));
  } else if (have == FieldType::Float) {
    value = packet.Float(row, field);
  } else {
    const std::string_view text = packet.Text(row, field);
    if (text.find_first_not_of(' ') == std::string_view::npos) {
      stmt.BindNull(param);
      return;
    }
    if (!TryParseFloat(text, value))
      throw Refusal("字段 " + packet.Fields()[static_cast<size_t>(field)].name + " 的值 '" +
                    std::string(text) + "' 不是数字");
  }
  if (kind == ColKind::Int)
    stmt.Bind(param, IsIntegerType(have) ? packet.Int(row, field) : Variant(value).AsInt());
  else
    stmt.Bind(param, value);
}

std::string RequestText(const Variant& request) {
  if (!request.IsText() && !request.IsNumber()) throw Refusal("请求应当是文本");
  return request.AsText();
}

void CheckYearMonth(std::string_view ym) {
  if (!IsYearMonthText(ym)) throw Refusal("单据年月 '" + std::string(ym) + "' 不合法");
}

}  // namespace zid::coord
