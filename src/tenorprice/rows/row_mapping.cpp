/*
 * Converts between a grid row's cells and a record's fields as a ColumnField table directs.
 * ShowCells writes each mapped cell using a text reader and a number reader. It is shared by
 * RecordRows, which reads a data set's current record, and PacketRows, which reads one row of a
 * reply packet. To store, RecordRows::Read converts every cell of a row into StoredValues first;
 * Append then writes the fixed fields, the extra fields and the converted columns into a new
 * record and posts it.
 */
#include "tenorprice/rows/row_mapping.h"

#include <cmath>

#include "common/number_helpers.h"
#include "common/text_helpers.h"
#include "platform/number_text.h"

namespace zid::rows {
namespace {

// The name standing for `text` among `codes`, or `otherwise`.
const char* Choose(const std::string& text, std::initializer_list<const char*> codes,
                   std::initializer_list<const char*> names, const char* otherwise) {
  // codes and names are walked in step, so the i-th code maps to the i-th name; when nothing
  // matches, otherwise is returned.
  auto name = names.begin();
  for (const char* code : codes) {
    if (text == code) return *name;
    ++name;
  }
  return otherwise;
}

std::string MoneyText(double v) {
  // A zero amount shows as an empty cell instead of a formatted zero.
  return BlankIfZero(Format2(v));
}

// A converted value; texts stay in the cells and are written from there.
StoredValue Convert(Store how, const std::string& cell) {
  switch (how) {
    case Store::None:
    case Store::Text:
    // These kinds carry nothing here, because Append writes them straight from the cell text.
    case Store::CodeName: return {};
    case Store::Number: return {TextToNumber(cell)};
    case Store::Integer: return {static_cast<double>(TextToInt(cell))};
    case Store::YesNo: return {cell == "是" ? 1.0 : 0.0};
    case Store::PriceMode: return {cell == "折扣率" ? 1.0 : 0.0};
    case Store::SupplierMode:
      // An unlisted text stores code 9. ShowText shows that as 未定, which stores back as 9 again.
      return {0, Choose(cell, {"经销", "代销", "联销"}, {"0", "1", "2"}, "9")};
    case Store::Weighing: return {0, Choose(cell, {"称重", "计量"}, {"1", "2"}, "0")};
    case Store::Percent:
      // Drops the last character before parsing, so 13% gives 13. An empty cell is passed on as
      // empty text and is never cut below zero length.
      return {TextToNumber(std::string_view(cell).substr(0, cell.empty() ? 0 : cell.size() - 1))};
  }
  return {};
}

// Writes a converted value as a number, an integer or a code, as its kind says.
void Write(Field& field, Store how, const StoredValue& v) {
  // Number and Percent are written as floats, and Integer, YesNo and PriceMode are truncated to
  // integers. The code kinds are written as text, with an empty string when no code was set.
  switch (how) {
    case Store::Number:
    case Store::Percent: field.SetAsFloat(v.number); break;
    case Store::Integer:
    case Store::YesNo:
    case Store::PriceMode: field.SetAsInteger(static_cast<std::int64_t>(v.number)); break;
    default: field.SetAsString(v.code ? v.code : "");
  }
}

// Fills the mapped cells of a row; `text(i, second)` reads entry i's field (or its second
// one) as text, `number(i)` as a number.
template <class Text, class Number>
void ShowCells(std::span<const ColumnField> columns, std::vector<std::string>& cells, int lineNo,
               const Text& text, const Number& number) {
  for (size_t i = 0; i < columns.size(); ++i) {
    const ColumnField& c = columns[i];
    // cells is indexed by column number, so the caller must size it past the highest column in the
    // table.
    std::string& cell = cells[static_cast<size_t>(c.col)];
    switch (c.show) {
      case Show::None: break;
      case Show::LineNo: cell = std::to_string(lineNo); break;
      case Show::Text: cell = text(i, false); break;
      case Show::Money: cell = MoneyText(number(i)); break;
      // Joins the field and its second field with one blank, the form that Append splits again at
      // the first blank.
      case Show::CodeName: cell = text(i, false) + " " + text(i, true); break;
      case Show::YesNoOrKeep: {
        std::string shown = ShowText(c.show, text(i, false));
        // An empty result means the value was neither 1 nor 0, and the cell keeps whatever it
        // held.
        if (!shown.empty()) cell = std::move(shown);
        break;
      }
      default: cell = ShowText(c.show, text(i, false));
    }
  }
}

// A field the table stores must exist; one it only shows may be missing (it shows empty).
Field* Bind(ClientDataSet& ds, const char* name, bool stored) {
  if (!name) return nullptr;
  // Stored fields are looked up with FieldByName and shown-only ones with FindField. ShowRecord's
  // readers turn a null from FindField into empty text or zero.
  return stored ? &ds.FieldByName(name) : ds.FindField(name);
}

}  // namespace

// Each entry adds its field and then its second field, skipping nulls, so line-number entries add
// nothing.
std::vector<std::string_view> MappedFields(std::span<const ColumnField> columns) {
  std::vector<std::string_view> out;
  for (const ColumnField& c : columns) {
    if (c.field) out.emplace_back(c.field);
    if (c.second) out.emplace_back(c.second);
  }
  return out;
}

std::string ShowText(Show how, std::string text) {
  switch (how) {
    case Show::YesNo: return text == "1" ? "是" : "否";
    case Show::YesNoOrKeep: return Choose(text, {"1", "0"}, {"是", "否"}, "");
    case Show::PriceMode: return text == "1" ? "折扣率" : "定价";
    case Show::SupplierMode: return Choose(text, {"0", "1", "2"}, {"经销", "代销", "联销"}, "未定");
    case Show::Weighing: return Choose(text, {"1", "2"}, {"称重", "计量"}, "标准");
    case Show::Purchase: return text == "1" ? "地采" : "联采";
    case Show::PositiveRatio: {
      double v = 0;
      // The text is kept only when it parses and rounds to a positive integer: 2.4 stays 2.4,
      // while 0.4 and non-numbers become 1.
      return TryParseFloat(text, v) && std::llround(v) > 0 ? std::move(text) : "1";
    }
    default: return text;
  }
}

RecordRows::RecordRows(std::span<const ColumnField> columns, ClientDataSet& records)
    : columns_(columns), records_(records) {
  for (const ColumnField& c : columns_) {
    // fields_ and seconds_ run parallel to columns_, one slot per entry. A slot is null where the
    // entry names no field or where a shown-only field is absent.
    fields_.push_back(Bind(records_, c.field, c.store != Store::None));
    seconds_.push_back(Bind(records_, c.second, c.store != Store::None));
  }
}

void RecordRows::ShowRecord(std::vector<std::string>& cells, int lineNo) const {
  ShowCells(
      columns_, cells, lineNo,
      [&](size_t i, bool second) {
        const Field* f = second ? seconds_[i] : fields_[i];
        return f ? f->AsString() : std::string();
      },
      [&](size_t i) { return fields_[i] ? fields_[i]->AsFloat() : 0.0; });
}

RowValues RecordRows::Read(const std::vector<std::string>& cells) const {
  RowValues values;
  values.reserve(columns_.size());
  for (const ColumnField& c : columns_)
    values.push_back(Convert(c.store, cells[static_cast<size_t>(c.col)]));
  return values;
}

void RecordRows::SetFixed(const std::vector<std::pair<std::string, Variant>>& fixed) {
  fixed_.clear();
  // Each call replaces the fixed fields set before.
  for (const auto& [name, value] : fixed) fixed_.emplace_back(&records_.FieldByName(name), value);
}

void RecordRows::Append(const std::vector<std::string>& cells, const RowValues& values,
                        Extra extra) {
  records_.Append();
  // Fixed and extra fields are set first and the columns last, so a column mapped to the same
  // field wins.
  for (const auto& [field, value] : fixed_) field->SetValue(value);
  for (const auto& [field, value] : extra) field->SetValue(value);
  for (size_t i = 0; i < columns_.size(); ++i) {
    const ColumnField& c = columns_[i];
    const std::string& text = cells[static_cast<size_t>(c.col)];
    switch (c.store) {
      case Store::None: break;
      case Store::CodeName:
        // A stored CodeName entry needs both fields bound; Bind used FieldByName for each because
        // the entry is stored.
        fields_[i]->SetAsString(CodeBeforeSpace(text));
        seconds_[i]->SetAsString(NameAfterSpace(text));
        break;
      case Store::Text:
        fields_[i]->SetAsString(text);
        // A Text entry with a second field writes the same text into both fields.
        if (seconds_[i]) seconds_[i]->SetAsString(text);
        break;
      default:
        Write(*fields_[i], c.store, values[i]);
        if (seconds_[i]) Write(*seconds_[i], c.store, values[i]);
    }
  }
  records_.Post();
}

PacketRows::PacketRows(std::span<const ColumnField> columns, const DataPacket& packet)
    : columns_(columns), packet_(packet) {
  for (const ColumnField& c : columns_) {
    // These are packet field positions, -1 where the packet lacks the field, which ShowRow shows
    // as empty text or zero.
    fields_.push_back(c.field ? packet_.FindField(c.field) : -1);
    seconds_.push_back(c.second ? packet_.FindField(c.second) : -1);
  }
}

void PacketRows::ShowRow(size_t row, std::vector<std::string>& cells, int lineNo) const {
  ShowCells(
      columns_, cells, lineNo,
      [&](size_t i, bool second) {
        const int f = second ? seconds_[i] : fields_[i];
        return f < 0 ? std::string() : packet_.AsText(row, f);
      },
      [&](size_t i) { return fields_[i] < 0 ? 0.0 : packet_.Value(row, fields_[i]).AsFloat(); });
}

}  // namespace zid::rows
