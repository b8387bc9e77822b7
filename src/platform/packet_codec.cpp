/*
 * Encodes data packets and variants as MessagePack and decodes them back, checking the structure
 * as it reads. A packet is a four-element array: marker, format version, field definitions, rows.
 * Variants map to native MessagePack values, except that empty values, bounded arrays and nested
 * packets become ext values whose payload is itself encoded. WriteVariant and ReadVariant recurse
 * through arrays, and ReadVariant caps how deep they go. Each ext payload is read by its own
 * Reader, so nothing inside it can read past the payload's end.
 */
#include "platform/packet_codec.h"

#include <limits>

#include "platform/errors.h"
#include "platform/msgpack.h"

namespace zid {
namespace {

constexpr std::string_view kMagic = "ZIDP";
// Ext type codes shared by WriteVariant and ReadVariant; changing one makes earlier encodings
// decode as another kind or fail.
constexpr std::int8_t kExtEmpty = 1;
constexpr std::int8_t kExtArray = 2;
constexpr std::int8_t kExtPacket = 3;
// Depth 0 is the top-level value, so arrays nested up to 33 levels deep are accepted.
constexpr int kMaxDepth = 32;

[[noreturn]] void Malformed(const std::string& what) {
  throw FormatError("数据包格式错误: " + what);
}

// Field definitions are three-element arrays of name, type code and size; each row is an array
// with one cell per field.
void WritePacket(msgpack::Writer& w, const DataPacket& p) {
  w.ArrayHeader(4);
  w.Str(kMagic);
  w.Uint(kPacketFormatVersion);
  w.ArrayHeader(static_cast<std::uint32_t>(p.FieldCount()));
  for (const auto& f : p.Fields()) {
    w.ArrayHeader(3);
    w.Str(f.name);
    // ReadPacket maps these codes back through CheckedType, so the enum's numeric values and that
    // switch must agree.
    w.Uint(static_cast<std::uint8_t>(f.type));
    w.Int(f.size);
  }
  w.ArrayHeader(static_cast<std::uint32_t>(p.RowCount()));
  for (size_t r = 0; r < p.RowCount(); ++r) {
    w.ArrayHeader(static_cast<std::uint32_t>(p.FieldCount()));
    for (int c = 0; c < p.FieldCount(); ++c) {
      // A null cell is written as nil whatever the field type.
      if (p.IsNull(r, c)) {
        w.Nil();
        continue;
      }
      switch (p.Fields()[static_cast<size_t>(c)].type) {
        case FieldType::Text:
        case FieldType::Memo: w.Str(p.Text(r, c)); break;
        case FieldType::Integer:
        case FieldType::LargeInt: w.Int(p.Int(r, c)); break;
        case FieldType::Float: w.Double(p.Float(r, c)); break;
      }
    }
  }
}

FieldType CheckedType(std::int64_t code) {
  switch (code) {
    case 1: return FieldType::Text;
    case 2: return FieldType::Memo;
    case 3: return FieldType::Integer;
    case 4: return FieldType::LargeInt;
    case 5: return FieldType::Float;
    default: Malformed("未知的字段类型 " + std::to_string(code));
  }
}

PacketPtr ReadPacket(msgpack::Reader& r) {
  if (r.ArrayHeader() != 4) Malformed("结构不符");
  if (r.Str() != kMagic) Malformed("缺少标识");
  const auto version = r.Int();
  if (version != kPacketFormatVersion) Malformed("不支持的版本 " + std::to_string(version));
  // The vector is sized from the declared count, and each definition is then checked before the
  // builder sees it.
  std::vector<FieldDef> fields(r.ArrayHeader());
  for (auto& f : fields) {
    if (r.ArrayHeader() != 3) Malformed("字段定义不符");
    f.name = std::string(r.Str());
    f.type = CheckedType(r.Int());
    const auto size = r.Int();
    if (size < 0 || size > std::numeric_limits<std::int32_t>::max()) Malformed("字段长度无效");
    f.size = static_cast<std::int32_t>(size);
    if (f.name.empty()) Malformed("字段名为空");
  }
  PacketBuilder b(std::move(fields));
  const auto& defs = b.Fields();
  const auto rows = r.ArrayHeader();
  b.Reserve(rows);
  for (std::uint32_t i = 0; i < rows; ++i) {
    // Each row must have exactly one cell per field.
    if (r.ArrayHeader() != defs.size()) Malformed("第 " + std::to_string(i + 1) + " 行的列数不符");
    b.AddRow();
    for (int c = 0; c < static_cast<int>(defs.size()); ++c) {
      // Nil is checked before the field type, matching how WritePacket writes nulls.
      if (r.Peek() == msgpack::Kind::Nil) {
        r.Nil();
        continue;
      }
      switch (defs[static_cast<size_t>(c)].type) {
        case FieldType::Text:
        case FieldType::Memo: b.SetText(c, r.Str()); break;
        case FieldType::Integer: {
          const auto v = r.Int();
          // Integer cells must fit in 32 bits; LargeInt cells take any int64.
          if (v < std::numeric_limits<std::int32_t>::min() ||
              v > std::numeric_limits<std::int32_t>::max())
            Malformed("整数超出范围");
          b.SetInt(c, v);
          break;
        }
        case FieldType::LargeInt: b.SetInt(c, r.Int()); break;
        case FieldType::Float: b.SetFloat(c, r.Double()); break;
      }
    }
  }
  return b.Build();
}

void WriteVariant(msgpack::Writer& w, const Variant& v) {
  switch (v.Type()) {
    // Empty travels as a zero-length ext, so that it stays distinct from Null, which is nil.
    case VarType::Empty: w.ExtHeader(kExtEmpty, 0); break;
    case VarType::Null: w.Nil(); break;
    case VarType::Bool: w.Bool(v.AsBool()); break;
    case VarType::Int32:
    case VarType::Int64: w.Int(v.AsInt()); break;
    case VarType::Double: w.Double(v.AsFloat()); break;
    case VarType::Text: w.Str(v.TextRef()); break;
    case VarType::Array: {
      // The ext header needs the payload length, so the payload is encoded into a separate writer
      // first.
      msgpack::Writer inner;
      const auto& a = v.Array();
      inner.ArrayHeader(2);
      inner.Int(a.lowBound);
      inner.ArrayHeader(static_cast<std::uint32_t>(a.items.size()));
      for (const auto& item : a.items) WriteVariant(inner, item);
      w.ExtHeader(kExtArray, static_cast<std::uint32_t>(inner.Bytes().size()));
      w.Raw(inner.Bytes());
      break;
    }
    case VarType::Packet: {
      msgpack::Writer inner;
      WritePacket(inner, *v.Packet());
      w.ExtHeader(kExtPacket, static_cast<std::uint32_t>(inner.Bytes().size()));
      w.Raw(inner.Bytes());
      break;
    }
    case VarType::Dispatch: throw FormatError("对象引用不能编码");
  }
}

Variant ReadVariant(msgpack::Reader& r, int depth) {
  if (depth > kMaxDepth) Malformed("嵌套过深");
  switch (r.Peek()) {
    case msgpack::Kind::Nil: r.Nil(); return Variant::Null();
    case msgpack::Kind::Bool: return Variant(r.Bool());
    // The width is chosen by value, not by how it was encoded: an Int64 holding 5 comes back as
    // Int32.
    case msgpack::Kind::Int:
    case msgpack::Kind::Uint: {
      const auto v = r.Int();
      if (v >= std::numeric_limits<std::int32_t>::min() &&
          v <= std::numeric_limits<std::int32_t>::max())
        return Variant(static_cast<std::int32_t>(v));
      return Variant(v);
    }
    case msgpack::Kind::Double: return Variant(r.Double());
    case msgpack::Kind::Str: return Variant(r.Str());
    // Arrays only travel as ext values carrying their lower bound, so a bare MessagePack array is
    // rejected.
    case msgpack::Kind::Array: Malformed("数组缺少下界");
    case msgpack::Kind::Ext: break;
  }
  std::int8_t type = 0;
  // The Ext kind falls through to here, after the switch.
  msgpack::Reader inner(r.Ext(type));
  Variant out;
  switch (type) {
    case kExtEmpty: break;
    case kExtArray: {
      if (inner.ArrayHeader() != 2) Malformed("数组结构不符");
      const auto low = inner.Int();
      // The lower bound must lie within half the int32 range; for example, 2000000000 is rejected.
      if (low < std::numeric_limits<std::int32_t>::min() / 2 ||
          low > std::numeric_limits<std::int32_t>::max() / 2)
        Malformed("数组下界无效");
      VariantArray a;
      a.lowBound = static_cast<std::int32_t>(low);
      a.items.resize(inner.ArrayHeader());
      for (auto& item : a.items) item = ReadVariant(inner, depth + 1);
      out = Variant(std::move(a));
      break;
    }
    case kExtPacket: out = Variant(ReadPacket(inner)); break;
    default: Malformed("未知的扩展类型 " + std::to_string(type));
  }
  // The payload must be used up exactly, so stray bytes inside an ext are rejected.
  if (!inner.AtEnd()) Malformed("多余的数据");
  return out;
}

}  // namespace

std::string EncodePacket(const DataPacket& packet) {
  msgpack::Writer w;
  WritePacket(w, packet);
  return std::move(w.Bytes());
}

PacketPtr DecodePacket(std::string_view bytes) {
  msgpack::Reader r(bytes);
  auto p = ReadPacket(r);
  // Bytes left after a complete packet are rejected.
  if (!r.AtEnd()) Malformed("多余的数据");
  return p;
}

std::string EncodeVariant(const Variant& value) {
  msgpack::Writer w;
  WriteVariant(w, value);
  return std::move(w.Bytes());
}

Variant DecodeVariant(std::string_view bytes) {
  msgpack::Reader r(bytes);
  Variant v = ReadVariant(r, 0);
  if (!r.AtEnd()) Malformed("多余的数据");
  return v;
}

}  // namespace zid
