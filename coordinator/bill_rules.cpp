#include "coordinator/bill_rules.h"

#include <cmath>
#include <map>
#include <set>
#include <span>
#include <vector>

#include "coordinator/database.h"
#include "coordinator/goods_permissions.h"
#include "coordinator/packet_io.h"
#include "coordinator/schema.h"
#include "coordinator/server.h"
#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/gbk.h"
#include "platform/number_text.h"
#include "protocol/bill_array.h"

namespace zid::coord {
namespace {

// Fields whose texts end up in requests and conditions.
constexpr std::string_view kKeyFields[] = {"f_djh",   "f_spbm",  "f_sphh", "f_bmbm", "f_flbm",
                                           "f_zdrbm", "f_zxrbm", "f_lxbm", "f_dqbm", "f_bkbspbm",
                                           "f_gysbm", "f_sxbm",  "f_sptm", "f_zmbm", "f_jyztbm"};

// A refusal with many lines names the first ones and how many there are.
constexpr size_t kMaxListed = 20;

// The line's prices that only need to be numbers, by field and name.
constexpr std::pair<std::string_view, std::string_view> kPrices[] = {
    {"f_xsdj", "售价"}, {"f_hyj", "会员价"}, {"f_zdsj", "最低售价"}, {"f_zhjj", "进价"}};

// The line's prices and limits, by field and name.
constexpr std::pair<std::string_view, std::string_view> kAmounts[] = {
    {"f_xsxl_xsdj", "限时限量价格"},
    {"f_tgj", "特供价"},
    {"f_xlsl", "限量数量"},
    {"f_xdsl", "每人限量"},
    {"f_sdxl", "每时段限量"}};

class Findings {
 public:
  explicit Findings(const char* action) : action_(action) {}
  void Add(std::string text) {
    ++count_;
    if (texts_.size() < kMaxListed) texts_.push_back(std::move(text) + "，不能" + action_ + "！");
  }
  void ThrowAny() {
    if (texts_.empty()) return;
    if (count_ > texts_.size())
      texts_.push_back("……共 " + std::to_string(count_) + " 处错误，不能" + action_ + "！");
    throw Refusal(texts_);
  }

 private:
  std::string action_;
  std::vector<std::string> texts_;
  size_t count_ = 0;
};

// The cell as a number; false for a missing or null cell or a text that is no number (the
// store reports that one itself).
bool NumberAt(const DataPacket& p, size_t row, int field, double& out) {
  if (field < 0 || p.IsNull(row, field)) return false;
  const FieldType type = p.Fields()[static_cast<size_t>(field)].type;
  if (type == FieldType::Float) {
    out = p.Float(row, field);
  } else if (IsIntegerType(type)) {
    out = static_cast<double>(p.Int(row, field));
  } else {
    const std::string_view text = p.Text(row, field);
    if (text.find_first_not_of(' ') == std::string_view::npos) return false;
    if (!TryParseFloat(text, out)) return false;
  }
  return true;
}

// The cell holds nothing: no such field, null, or blank text.
bool Missing(const DataPacket& p, size_t row, int field) {
  if (field < 0 || p.IsNull(row, field)) return true;
  return IsTextType(p.Fields()[static_cast<size_t>(field)].type) &&
         p.Text(row, field).find_first_not_of(' ') == std::string_view::npos;
}

// The cell as text: a view of a text cell (no copy for the hundred thousand lines of a
// large bill), else its text form kept in `buffer`.
std::string_view TextAt(const DataPacket& p, size_t row, int field, std::string& buffer) {
  if (field < 0 || p.IsNull(row, field)) return {};
  if (IsTextType(p.Fields()[static_cast<size_t>(field)].type)) return p.Text(row, field);
  buffer = p.AsText(row, field);
  return buffer;
}

// Whether a line from `from` to `to` runs past the end of the second month after the start
// month.
bool SpansTooLong(const Date& from, const Date& to) {
  try {
    return to > from.FirstDayOfMonth().AddMonths(2).LastDayOfMonth();
  } catch (const Error&) {
    return false;  // the end of year 9999 is as far as a date goes
  }
}

struct LineFields {
  explicit LineFields(const DataPacket& p)
      : goods(p.FindField("f_spbm")),
        dept(p.FindField("f_bmbm")),
        mode(p.FindField("f_jgfs")),
        from(p.FindField("f_qsrq")),
        to(p.FindField("f_jsrq")),
        start(p.FindField("f_qssj")),
        end(p.FindField("f_jssj")) {
    for (const auto& [name, what] : kAmounts) amounts.push_back(p.FindField(name));
    for (const auto& [name, what] : kPrices) prices.push_back(p.FindField(name));
    limited = p.FindField("f_xsxl_xsdj");
  }
  int goods, dept, mode, from, to, start, end, limited;
  std::vector<int> amounts, prices;
};

void CheckLine(const DataPacket& p, size_t r, const LineFields& f,
               const std::set<std::string, std::less<>>& categories, Findings& out) {
  std::string b1, b2, b3, b4, b5;
  const std::string_view goods = TextAt(p, r, f.goods, b1);
  // Named only for a finding: most lines have none.
  const auto where = [&] {
    std::string dept;
    return "第 " + std::to_string(r + 1) + " 行（" + std::string(goods) + "/" +
           std::string(TextAt(p, r, f.dept, dept)) + "）";
  };
  if (!IsTimeText(TextAt(p, r, f.start, b2)) || !IsTimeText(TextAt(p, r, f.end, b3)))
    out.Add(where() + "的起止时间不合法");
  const std::string_view fromText = TextAt(p, r, f.from, b4), toText = TextAt(p, r, f.to, b5);
  const auto from = Date::FromText(fromText), to = Date::FromText(toText);
  if (!from || !to)
    out.Add(where() + "的起止日期不合法");
  else if (*from > *to)
    out.Add(where() + "的起始日期大于结束日期");
  else if (SpansTooLong(*from, *to))
    out.Add(where() + "的特价期跨度不能大于3个月");
  // Executed without them, the line would sell at a price of 0.
  if (Missing(p, r, f.limited)) out.Add(where() + "缺少限时限量价格");
  if (Missing(p, r, f.mode)) out.Add(where() + "缺少价格方式");
  double mode = 0;
  const bool hasMode = NumberAt(p, r, f.mode, mode);
  if (hasMode && mode != 0 && mode != 1)
    out.Add(where() + "的价格方式 " + p.AsText(r, f.mode) + " 不合法（只能是 0 定价或 1 折扣率）");
  if (categories.contains(goods) && !(hasMode && mode == 1))
    out.Add(where() + "对商品大类定价，价格方式只能是折扣率方式");
  for (size_t i = 0; i < f.amounts.size(); ++i) {
    double v = 0;
    if (!NumberAt(p, r, f.amounts[i], v)) continue;
    if (!std::isfinite(v))
      out.Add(where() + "的" + std::string(kAmounts[i].second) + "不是有效的数字");
    else if (v < 0)
      out.Add(where() + "的" + std::string(kAmounts[i].second) + "不能为负数");
  }
  for (size_t i = 0; i < f.prices.size(); ++i) {
    double v = 0;
    if (NumberAt(p, r, f.prices[i], v) && !std::isfinite(v))
      out.Add(where() + "的" + std::string(kPrices[i].second) + "不是有效的数字");
  }
}

// Every department line prices a goods of the bill's goods lines, and no two lines share a
// goods, department and start (date and time): which of them would be in effect is anyone's
// guess.
void CheckLineGoods(const DataPacket* goods, const DataPacket& lines, Findings& out) {
  std::set<std::string, std::less<>> billGoods;
  const int g = goods ? goods->FindField("f_spbm") : -1;
  std::string buffer;
  for (size_t r = 0; g >= 0 && r < goods->RowCount(); ++r)
    billGoods.emplace(TextAt(*goods, r, g, buffer));
  const LineFields f(lines);
  std::map<std::string, size_t> starts;  // goods, department, start date and time: line
  std::string b1, b2, b3, b4;
  for (size_t r = 0; r < lines.RowCount(); ++r) {
    const std::string_view code = TextAt(lines, r, f.goods, b1),
                           dept = TextAt(lines, r, f.dept, b2);
    const std::string where = "定价明细第 " + std::to_string(r + 1) + " 行（" + std::string(code) +
                              "/" + std::string(dept) + "）";
    if (!billGoods.contains(code))
      out.Add(where + "的商品 " + std::string(code) + " 不在单据的商品中");
    std::string key = std::string(code) + '\t' + std::string(dept) + '\t' +
                      std::string(TextAt(lines, r, f.from, b3)) + '\t' +
                      std::string(TextAt(lines, r, f.start, b4));
    const auto [it, added] = starts.emplace(std::move(key), r);
    if (!added)
      out.Add(where + "与第 " + std::to_string(it->second + 1) + " 行是同一商品 " +
              std::string(code) + "、同一部门、同一起始时间");
  }
}

// A text of `rows` longer than its column holds, named; `slot` for the message.
void CheckTextSizes(const DataPacket& rows, std::span<const ColumnDef> columns, int slot,
                    Findings& out) {
  for (const ColumnDef& c : columns) {
    const int f = rows.FindField(c.name);
    if (c.kind != ColKind::Text || f < 0 || !IsTextType(rows.Fields()[static_cast<size_t>(f)].type))
      continue;
    for (size_t r = 0; r < rows.RowCount(); ++r) {
      if (rows.IsNull(r, f) || rows.Text(r, f).size() <= static_cast<size_t>(c.size)) continue;
      const size_t length = GbkLength(rows.Text(r, f));
      if (length > static_cast<size_t>(c.size))
        out.Add("单据第 " + std::to_string(slot) + " 项第 " + std::to_string(r + 1) + " 行的 " +
                c.name + " 长 " + std::to_string(length) + " 字节，超过了 " +
                std::to_string(c.size) + " 字节");
    }
  }
}

// The distinct goods of the bill in order of first appearance, with the line that names
// each first.
struct GoodsUse {
  std::string code, where;
};

std::vector<GoodsUse> DistinctGoods(const DataPacket* goods, const DataPacket* lines) {
  std::vector<GoodsUse> out;
  std::set<std::string, std::less<>> seen;
  auto add = [&](const DataPacket* p, const char* what) {
    const int f = p ? p->FindField("f_spbm") : -1;
    std::string buffer;
    for (size_t r = 0; f >= 0 && r < p->RowCount(); ++r) {
      const std::string_view code = TextAt(*p, r, f, buffer);
      if (seen.contains(code)) continue;
      seen.emplace(code);
      out.push_back({std::string(code), std::string(what) + std::to_string(r + 1) + " 行商品 "});
    }
  };
  add(goods, "第 ");
  add(lines, "定价明细第 ");
  return out;
}

}  // namespace

void CheckKeyTexts(const Variant& billArray, const char* action) {
  if (!billArray.IsArray()) return;
  const VariantArray& a = billArray.Array();
  for (std::int32_t slot = a.lowBound; slot <= a.HighBound(); ++slot) {
    const PacketPtr p = bill::SlotPacket(billArray, slot);
    for (int f = 0; p && f < p->FieldCount(); ++f) {
      const FieldDef& def = p->Fields()[static_cast<size_t>(f)];
      if (!IsTextType(def.type)) continue;
      bool key = false;
      for (std::string_view k : kKeyFields) key = key || EqualsIgnoreCase(def.name, k);
      for (size_t r = 0; key && r < p->RowCount(); ++r) {
        if (p->IsNull(r, f)) continue;
        const std::string_view text = p->Text(r, f);
        if (text.find_first_of("\t\r\n") != std::string_view::npos)
          throw Refusal("单据第 " + std::to_string(slot) + " 项第 " + std::to_string(r + 1) +
                        " 行的 " + def.name + " 含有制表符或换行符，不能" + action + "！");
      }
    }
  }
}

void CheckGoodsRights(Database& db, const std::string& employee, const DataPacket* goods,
                      const DataPacket* lines, const char* action) {
  Findings out(action);
  GoodsRights rights(db, employee);
  for (const GoodsUse& g : DistinctGoods(goods, lines))
    if (!rights.Allows(g.code))
      out.Add(g.where + g.code + " 不在 " + employee + " 的商品分管范围内");
  out.ThrowAny();
}

void CheckBillRules(Database& db, const std::string& maker, const DataPacket* goods,
                    const DataPacket* lines, const char* action) {
  Findings out(action);
  GoodsRights rights(db, maker);
  const std::string store = StoreOfBill(db, maker);
  std::set<std::string, std::less<>> categories;
  Statement level = db.Prepare("select f_mj from tbspda where f_spbm=?");
  for (const GoodsUse& g : DistinctGoods(goods, lines)) {
    if (!rights.Allows(g.code)) out.Add(g.where + g.code + " 不在 " + maker + " 的商品分管范围内");
    if (!store.empty() && !StoreMayPrice(db, store, g.code))
      out.Add(g.where + g.code + " 不是门店 " + store + " 可调价的商品");
    level.Bind(1, g.code);
    if (level.Step() && level.Int(0) == 0) categories.insert(g.code);
    level.Reset();
  }
  if (lines) {
    const LineFields f(*lines);
    for (size_t r = 0; r < lines->RowCount(); ++r) CheckLine(*lines, r, f, categories, out);
    CheckLineGoods(goods, *lines, out);
  }
  out.ThrowAny();
}

void CheckBillShape(const Variant& billArray, const char* action) {
  Findings out(action);
  const VariantArray& a = billArray.Array();
  if (bill::kDeptLineSlot < a.lowBound || bill::kDeptLineSlot > a.HighBound() ||
      !billArray[bill::kDeptLineSlot].IsPacket())
    out.Add("单据数组第 " + std::to_string(bill::kDeptLineSlot) + " 项不是数据包");
  if (const PacketPtr header = bill::SlotPacket(billArray, bill::kHeaderSlot)) {
    if (header->RowCount() > 1)
      out.Add("单据表头有 " + std::to_string(header->RowCount()) + " 行（只能有一行）");
    const int made = header->FindField("f_zdrq");
    std::string buffer;
    for (size_t r = 0; r < header->RowCount(); ++r)
      if (!Missing(*header, r, made) && !Date::FromText(TextAt(*header, r, made, buffer)))
        out.Add("单据表头的制单日期 " + std::string(TextAt(*header, r, made, buffer)) +
                " 不是有效的日期");
    CheckTextSizes(*header, Columns(MonthTable::Header), bill::kHeaderSlot, out);
  }
  for (const BillSlot& slot : DetailSlots())
    if (const PacketPtr rows = bill::SlotPacket(billArray, slot.slot))
      CheckTextSizes(*rows, Columns(slot.table), slot.slot, out);
  out.ThrowAny();
}

}  // namespace zid::coord
