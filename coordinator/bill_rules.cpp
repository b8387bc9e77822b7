#include "coordinator/bill_rules.h"

#include <cmath>
#include <set>
#include <vector>

#include "coordinator/database.h"
#include "coordinator/goods_permissions.h"
#include "coordinator/packet_io.h"
#include "coordinator/server.h"
#include "platform/dates.h"
#include "platform/errors.h"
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
  }
  int goods, dept, mode, from, to, start, end;
  std::vector<int> amounts;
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
  }
  out.ThrowAny();
}

}  // namespace zid::coord
