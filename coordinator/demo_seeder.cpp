/*
 * Fills an empty database with demo master data, then hands over to the bill seeder.
 * SeedDemoDatabase checks the options, opens the database and runs SeedMasterData inside one
 * transaction, which it commits before the demo bills are seeded. Within that transaction, a
 * Seeder writes its tables in a fixed order. Every goods row is computed by MakeGoods from its
 * index alone, so later steps rebuild a goods code by calling it again instead of reading it back,
 * and the same options and today always give the same data.
 */
#include "coordinator/demo_seeder.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "coordinator/demo_catalog.h"
#include "coordinator/schema.h"
#include "platform/dates.h"

namespace zid::coord {
namespace {

using namespace demo_data;

// Rounds to the nearest multiple of unit: Round(34.24, 0.1) gives 34.2. The result is a double, so
// it can be slightly off the exact decimal.
double Round(double v, double unit) {
  return std::round(v / unit) * unit;
}

// Zero-pads to at least width digits and never cuts a longer value: Pad(7, 4) is 0007, while
// Pad(12345, 4) stays 12345.
std::string Pad(long long value, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*lld", width, value);
  return buf;
}

// EAN-13: twelve digits and their check digit.
std::string Ean13(const std::string& twelve) {
  // Weights alternate 1 and 3, starting at the first digit. For 690000000001 the sum is 6 + 27 + 3
  // = 36, so the check digit is (10 - 6) % 10 = 4. The outer % 10 turns a result of 10 into 0. The
  // input needs at least twelve digit characters.
  int sum = 0;
  for (size_t i = 0; i < 12; ++i) sum += (twelve[i] - '0') * (i % 2 ? 3 : 1);
  return twelve + static_cast<char>('0' + (10 - sum % 10) % 10);
}

std::string DayOffset(const std::string& today, int days) {
  return Date::Parse(today).AddDays(days).ToText();
}

// One demo goods, all derived from its index.
struct GoodsRow {
  const GoodsGroup* group;
  std::string code, number, name, spec, origin, built, state;
  double sale, member, lowest, cost;
};

// The group is i modulo the group count and the serial is i divided by it. For i = 27 with 13
// groups, that gives group 0102, serial 2, code 01020003 at width 4 and number 100028. Brand
// cycles fastest, then item, then spec. The sale price is basePrice times 0.6 to 2.2: 27*37 % 17 =
// 13, so 18.0 * 1.9 = 34.2. From it, cost is 34.2 / 1.09 * 0.72 = 22.59, the member price is 32.5,
// and the lowest price is 22.59 * 1.09 * 1.02 = 25.12.
GoodsRow MakeGoods(int i, int codeWidth, const std::string& today) {
  static constexpr const char* kOrigins[] = {"上海", "广东", "山东", "浙江", "四川"};
  const auto groups = GoodsGroups();
  const int g = static_cast<int>(groups.size());
  GoodsRow r;
  r.group = &groups[static_cast<size_t>(i % g)];
  const int serial = i / g;
  const auto& G = *r.group;
  const size_t nb = G.brands.size(), ni = G.items.size();
  const auto s = static_cast<size_t>(serial);
  r.code = std::string(G.code) + Pad(serial + 1, codeWidth);
  r.number = std::to_string(100001 + i);
  r.name = std::string(G.brands[s % nb]) + G.items[(s / nb) % ni];
  r.spec = G.specs[(s / (nb * ni)) % G.specs.size()];
  r.origin = kOrigins[i % 5];
  r.built = DayOffset(today, -(30 + i % 300));
  // Every 23rd goods (i = 22, 45, ...) gets state 02 and the rest get 01.
  r.state = i % 23 == 22 ? "02" : "01";
  r.sale = Round(G.basePrice * (0.6 + (i * 37 % 17) / 10.0), 0.1);
  r.cost = Round(r.sale / (1 + G.taxRate / 100) * 0.72, 0.01);
  r.member = Round(r.sale * 0.95, 0.1);
  r.lowest = Round(r.cost * (1 + G.taxRate / 100) * 1.02, 0.01);
  return r;
}

class Seeder {
 public:
  // ym_ is today's YYYYMM, built from today_; this works only because today_ is declared before
  // ym_. codeWidth_ must fit the largest serial plus one, and is never below 4. For example,
  // 200000 goods over 13 groups give 15385, so codes get 5 digits.
  Seeder(Database& db, const DemoOptions& options, std::string today)
      : db_(db), options_(options), today_(std::move(today)), ym_(today_.substr(0, 6)) {
    const int perGroup = options_.goods / static_cast<int>(GoodsGroups().size()) + 1;
    codeWidth_ = std::max(4, static_cast<int>(std::to_string(perGroup).size()));
  }

  // Departments and categories are written before goods, because goods refer to their codes. Both
  // month tables are created right before Stock, which writes into them.
  void Run() {
    Parameters();
    Departments();
    Employees();
    GoodsCategories();
    Goods();
    Policies();
    AdjustmentTypes();
    EnsureMonthTables(db_, ym_);
    EnsureMonthTables(db_, AddMonthsToYearMonth(ym_, -1));
    Stock();
  }

 private:
  // Prepares the statement anew on each call and binds the values to parameters 1, 2 and so on, in
  // order. Temporaries such as std::to_string results live until the call returns.
  void Insert(const char* sql, std::initializer_list<std::string_view> values) {
    Statement s = db_.Prepare(sql);
    int i = 1;
    for (std::string_view v : values) s.Bind(i++, v);
    s.Run();
  }

  // Unit types 02 and 11 count as a store, as in IsStoreUnit in dept_rights.cpp. The own
  // department is 0001 for a store, 9999 for type 10 and 0000 otherwise. The first value is the
  // month six months before the current one.
  void Parameters() {
    const bool store = options_.unitType == "02" || options_.unitType == "11";
    const std::string ownDept = store ? "0001" : options_.unitType == "10" ? "9999" : "0000";
    const std::pair<const char*, std::string> params[] = {
        {"qyny", AddMonthsToYearMonth(ym_, -6)},
        {"dqny", ym_},
        {"dwlx", options_.unitType},
        {"dybm", ownDept},
        {"hykxc", "2"},
        {"mdzdysj", store ? "1" : "0"},
        {"mdzdyjj", "0"},
        {"lxckkc", "1"},
        {"dwmc", store ? "人民路店" : "连锁总部"},
    };
    for (const auto& [name, value] : params)
      Insert("insert into tbSysMsg(f_Csmc, f_csz) values(?, ?)", {name, value});
  }

  // Writes the department tables of demo_catalog.cpp, then the four business states; goods use
  // states 01 and 02.
  void Departments() {
    for (const auto& d : demo_data::Departments())
      Insert("insert into tbbmda(f_bmbm, f_bmmc, f_bmxz) values(?, ?, ?)",
             {d.code, d.name, std::to_string(d.kind)});
    for (const auto& c : DeptCategories())
      Insert("insert into tbdjbmflda(f_bmflbm, f_bmflmc, f_jb, f_mj) values(?, ?, ?, ?)",
             {c.code, c.name, std::to_string(c.level), std::to_string(c.leaf)});
    for (const auto& m : CategoryMembers())
      Insert("insert into tbdjbmfldz(f_bmflbm, f_bmbm) values(?, ?)", {m.category, m.department});
    const std::pair<const char*, const char*> states[] = {
        {"01", "正常"}, {"02", "暂停进货"}, {"03", "暂停销售"}, {"04", "淘汰"}};
    for (const auto& [code, name] : states)
      Insert("insert into tbjyztda(f_jyztbm, f_jyztmc) values(?, ?)", {code, name});
  }

  void Employees() {
    for (const auto& e : demo_data::Employees())
      Insert("insert into tbzyda(f_zybm, f_zymc, f_bmbm, f_dwlx) values(?, ?, ?, ?)",
             {e.code, e.name, e.department, e.unitType});
    for (const auto& p : demo_data::PasswordHashes())
      Insert("insert into tbZidPassword(f_zybm, f_hash) values(?, ?)", {p.employee, p.hash});
    // DeptRange treats held codes as prefixes. So 8001's four level-1 codes cover every demo
    // category, while 8002 holds only 0101 and 0201.
    const std::pair<const char*, const char*> pricing[] = {
        {"8001", "01"},   {"8001", "02"},   {"8001", "03"}, {"8001", "99"},
        {"8002", "0101"}, {"8002", "0201"}, {"8003", "02"}};
    for (const auto& [who, category] : pricing)
      Insert("insert into tbzydjbm(f_zybm, f_bmflbm) values(?, ?)", {who, category});
    // The scheme 0 prefixes are goods category codes. The scheme 1 prefix A1 is one of the
    // scheme-1 class codes inserted just below.
    const std::tuple<const char*, const char*, const char*> goodsRights[] = {
        {"8002", "0", "01"}, {"8002", "0", "0201"}, {"8003", "1", "A1"}};
    for (const auto& [who, scheme, prefix] : goodsRights)
      Insert("insert into tbZyfgsp(f_zybm, f_id, f_spbm) values(?, ?, ?)", {who, scheme, prefix});
    const std::pair<const char*, const char*> classes[] = {
        {"A1", "快消品"}, {"A101", "食品饮料"}, {"A102", "日化"},    {"B1", "耐用品"},
        {"B101", "家居"}, {"C1", "生鲜"},       {"C101", "生鲜食品"}};
    for (const auto& [code, name] : classes)
      Insert("insert into tbspfzflda(f_id, f_flbm, f_flmc) values(1, ?, ?)", {code, name});
  }

  // Categories get level 1 or 2 and leaf 0; goods rows later take level 3 and leaf 1 beneath them.
  void GoodsCategories() {
    for (const auto& top : TopGoodsCategories())
      Insert("insert into tbspda(f_spbm, f_spmc, f_jb, f_mj, f_jdrq) values(?, ?, 1, 0, ?)",
             {top.code, top.name, DayOffset(today_, -400)});
    for (const auto& g : GoodsGroups())
      Insert("insert into tbspda(f_spbm, f_spmc, f_jb, f_mj, f_jdrq) values(?, ?, 2, 0, ?)",
             {g.code, g.name, DayOffset(today_, -400)});
    for (const auto& m : Makers())
      Insert("insert into tbcsda(f_csbm, f_csmc) values(?, ?)", {m.code, m.name});
    for (const auto& s : demo_data::Suppliers())
      Insert("insert into tbgysda(f_gysbm, f_gysmc) values(?, ?)", {s.code, s.name});
    const std::pair<const char*, const char*> attributes[] = {
        {"01", "进口"}, {"02", "有机"}, {"03", "促销"}, {"04", "新品"}, {"05", "自有品牌"}};
    for (const auto& [code, name] : attributes)
      Insert("insert into tbsxda(f_sxbm, f_sxmc) values(?, ?)", {code, name});
  }

  // Maps a goods code to its scheme-1 class by its level-1 prefix, with both 01 and 02 falling to
  // A101.
  static const char* ClassOf(const std::string& code) {
    if (code.starts_with("03")) return "A102";
    if (code.starts_with("04")) return "B101";
    if (code.starts_with("05")) return "C101";
    return "A101";
  }

  // Each statement is prepared once, then bound and run per goods row. The goods insert fixes
  // level 3, leaf 1 and the constants 500 and 20. BindAll fills the other 27 parameters in
  // placeholder order, so a new column means editing both lists together.
  void Goods() {
    Statement goods = db_.Prepare(
        "insert into tbspda(f_spbm, f_sphh, f_spmc, f_spcd, f_ggxh, f_sppp, f_sl, f_xxsl, "
        "f_jldw, f_sccsbm, f_ydrq, f_bzq, f_xskz, f_jjqsyf, f_jjjsyf, f_jdrq, f_spbz, f_jb, f_mj, "
        "f_phhs, f_jlsx, f_zmqy, f_jyqy, f_xsdj, f_hyj, f_zhjj, f_zdsj, f_zgsj, f_zgkc, f_zdkc, "
        "f_pfj, f_spfl, f_jyztbm) values(?,?,?,?,?,?,?,?,?,?,'',?,?,?,?,?,'',3,1,?,?,?,?,?,?,?,?,"
        "?,500,20,?,?,?)");
    Statement barcode = db_.Prepare(
        "insert into tbsptm(f_spbm, f_xh, f_sptm, f_jldw, f_dwbl, f_spcd, f_ggxh, f_zmbm) "
        "values(?, ?, ?, ?, ?, ?, ?, ?)");
    Statement colour =
        db_.Prepare("insert into tbzmda(f_spbm, f_zmbm, f_zmmc, f_ggxh) values(?, ?, ?, ?)");
    Statement supplier = db_.Prepare(
        "insert into tbgysdz(f_spbm, f_xh, f_gysbm, f_zhjj, f_zghdjj, f_sx, f_jyfs) "
        "values(?, ?, ?, ?, ?, ?, ?)");
    Statement bundle = db_.Prepare("insert into tbspkb(f_spbm, f_bkbspbm, f_kbsl) values(?, ?, ?)");
    Statement attribute = db_.Prepare("insert into tbspsx(f_spbm, f_xh, f_sxbm) values(?, ?, ?)");
    Statement classified =
        db_.Prepare("insert into tbspfzfldz(f_id, f_flbm, f_spbm) values(1, ?, ?)");
    Statement price = db_.Prepare(
        "insert into tbbmspjg(f_spbm, f_bmbm, f_xsdj, f_hyj, f_zdsj, f_zhjj, f_pfj, f_jyztbm) "
        "values(?, ?, ?, ?, ?, ?, ?, ?)");
    const int groups = static_cast<int>(GoodsGroups().size());
    for (int i = 0; i < options_.goods; ++i) {
      const GoodsRow r = MakeGoods(i, codeWidth_, today_);
      const GoodsGroup& G = *r.group;
      const bool kitchen = std::string_view(G.code) == "0401";
      const double wholesale = Round(r.cost * 1.1, 0.01);
      goods.BindAll(r.code, r.number, r.name, r.origin, r.spec, G.brands[0], G.taxRate, G.taxRate,
                    G.unit, G.maker, G.weighed ? 7 : 365, G.weighed ? 1 : 0, G.weighed ? 6 : 0,
                    G.weighed ? 10 : 0, r.built, std::string_view(G.code) == "0102" ? 1 : 0,
                    G.weighed ? "1" : "0", kitchen ? 1 : 0, G.weighed ? "1" : "0", r.sale, r.member,
                    r.cost, r.lowest, Round(r.sale * 1.2, 0.1), wholesale, ClassOf(r.code),
                    r.state);
      goods.Run();

      // Weighed goods get no barcodes. Each barcode takes i + 1 padded to ten digits, which any
      // int fits, so Ean13 always sees twelve digits: i = 0 gives 6900000000014. Every goods gets
      // a unit code with prefix 69, every 4th a case code with prefix 68, and each 0401 goods a
      // colour code with prefix 67.
      if (!G.weighed) {
        const std::string unitCode = Ean13("69" + Pad(i + 1, 10));
        barcode.Bind(1, r.code).Bind(2, 1).Bind(3, unitCode).Bind(4, G.unit).Bind(5, 1.0);
        barcode.Bind(6, r.origin).Bind(7, r.spec).Bind(8, kitchen ? "01" : "").Run();
        if (i % 4 == 0) {
          const std::string caseCode = Ean13("68" + Pad(i + 1, 10));
          barcode.Bind(1, r.code).Bind(2, 2).Bind(3, caseCode).Bind(4, "箱").Bind(5, 12.0);
          barcode.Bind(6, r.origin).Bind(7, "12" + std::string(G.unit) + "/箱").Bind(8, "").Run();
        }
        if (kitchen) {
          const std::string blue = Ean13("67" + Pad(i + 1, 10));
          barcode.Bind(1, r.code).Bind(2, 3).Bind(3, blue).Bind(4, G.unit).Bind(5, 1.0);
          barcode.Bind(6, r.origin).Bind(7, r.spec).Bind(8, "02").Run();
          colour.Bind(1, r.code).Bind(2, "01").Bind(3, "红色").Bind(4, r.spec).Run();
          colour.Bind(1, r.code).Bind(2, "02").Bind(3, "蓝色").Bind(4, r.spec).Run();
        }
      }
      // Every goods gets its group's main supplier at cost as entry 1. Every third goods also gets
      // G006 as entry 2, at 3 percent above cost.
      supplier.Bind(1, r.code).Bind(2, 1).Bind(3, G.supplier).Bind(4, r.cost);
      supplier.Bind(5, Round(r.cost * 1.05, 0.01)).Bind(6, "30").Bind(7, "0").Run();
      if (i % 3 == 0) {
        supplier.Bind(1, r.code).Bind(2, 2).Bind(3, "G006").Bind(4, Round(r.cost * 1.03, 0.01));
        supplier.Bind(5, Round(r.cost * 1.08, 0.01)).Bind(6, "60").Bind(7, "1").Run();
      }
      // From index 2 * groups on, every 20th goods bundles two goods of its own group whose
      // serials are one and two lower. Both were inserted earlier in this loop. For i = 39, these
      // are goods 26 and 13, with quantities 2 and 1.
      if (i % 20 == 19 && i >= 2 * groups) {
        const std::string first = MakeGoods(i - groups, codeWidth_, today_).code;
        const std::string second = MakeGoods(i - 2 * groups, codeWidth_, today_).code;
        bundle.Bind(1, r.code).Bind(2, first).Bind(3, 2.0).Run();
        bundle.Bind(1, r.code).Bind(2, second).Bind(3, 1.0).Run();
      }
      // Attribute entries are numbered from 1 in the order they apply: 04 for every 3rd goods, 03
      // for every 5th, and 02 for even weighed goods.
      int attr = 1;
      if (i % 3 == 0) attribute.Bind(1, r.code).Bind(2, attr++).Bind(3, "04").Run();
      if (i % 5 == 0) attribute.Bind(1, r.code).Bind(2, attr++).Bind(3, "03").Run();
      if (G.weighed && i % 2 == 0) attribute.Bind(1, r.code).Bind(2, attr++).Bind(3, "02").Run();
      classified.Bind(1, ClassOf(r.code)).Bind(2, r.code).Run();

      // Departments 0005 and 0006 sell 5 percent higher and 0004 3 percent lower, rounded to 0.1,
      // so a sale price of 34.2 becomes 35.9 at 0005. At 0003, every 11th goods gets state 02.
      for (const auto& d : demo_data::Departments()) {
        if (d.kind != 1 && d.kind != 2) continue;
        const std::string_view dept = d.code;
        if (dept == "9999") continue;
        const double factor = dept == "0005" || dept == "0006" ? 1.05 : dept == "0004" ? 0.97 : 1;
        const char* state = i % 11 == 0 && dept == "0003" ? "02" : r.state.c_str();
        price.Bind(1, r.code).Bind(2, dept).Bind(3, Round(r.sale * factor, 0.1));
        price.Bind(4, r.member).Bind(5, r.lowest).Bind(6, r.cost).Bind(7, wholesale);
        price.Bind(8, state).Run();
      }
    }
    // Each store except 9999 gets these five prefixes. Within them, 0103 and 0203 are set to 0,
    // beneath their level-1 codes set to 1.
    const std::pair<const char*, int> storeRights[] = {
        {"01", 1}, {"0103", 0}, {"02", 1}, {"0203", 0}, {"05", 1}};
    for (const auto& d : demo_data::Departments()) {
      if (d.kind != 1 || std::string_view(d.code) == "9999") continue;
      for (const auto& [prefix, allowed] : storeRights)
        Insert("insert into tbmdzdjsp(f_bmbm, f_spbm, f_zdjbz) values(?, ?, ?)",
               {d.code, prefix, std::to_string(allowed)});
    }
  }

  // Both policies run from the first day of the month six months back until 20991231. The query
  // text is stored with its [djny] and [djh] markers and is not run here. The second query uses
  // f_xsdj * f_xsxl_xsdj / 100 when f_jgfs is 1, or f_xsxl_xsdj otherwise, and compares it with
  // f_zhjj.
  void Policies() {
    const std::string from = AddMonthsToYearMonth(ym_, -6) + "01";
    Insert(
        "insert into tbDjzxpdcl(f_xh, f_clmc, f_qsrq, f_jsrq, f_sfyx, f_djlx, f_cllx, f_bz, "
        "f_clnl) values(1, '限价低于最低售价', ?, '20991231', '1', 3, 0, '提醒', ?)",
        {from,
         "select l.f_spbm,s.f_spmc,l.f_bmbm,l.f_bmmc,l.f_xsxl_xsdj,l.f_zdsj "
         "from tb[djny]_spdj_lsdzb l left join tbspda s on s.f_spbm=l.f_spbm "
         "where l.f_djh=[djh] and l.f_jgfs=0 and l.f_xsxl_xsdj>0 and l.f_xsxl_xsdj<l.f_zdsj "
         "order by l.f_spbm,l.f_bmbm"});
    Insert(
        "insert into tbDjzxpdcl(f_xh, f_clmc, f_qsrq, f_jsrq, f_sfyx, f_djlx, f_cllx, f_bz, "
        "f_clnl) values(2, '特价低于进价', ?, '20991231', '1', 100, 1, '禁止', ?)",
        {from,
         "select l.f_spbm,s.f_spmc,l.f_bmbm,l.f_bmmc,l.f_xsxl_xsdj,l.f_zhjj "
         "from tb[djny]_spdj_lsdzb l left join tbspda s on s.f_spbm=l.f_spbm "
         "where l.f_djh=[djh] and l.f_xsxl_xsdj>0 and (case when l.f_jgfs=1 then "
         "l.f_xsdj*l.f_xsxl_xsdj/100 else l.f_xsxl_xsdj end)<l.f_zhjj "
         "order by l.f_spbm,l.f_bmbm"});
  }

  // An empty count string binds NULL, and any other count is read with atoi. Code 01 appears
  // twice, with bill types 3 and 1.
  void AdjustmentTypes() {
    const std::tuple<const char*, const char*, const char*, int> types[] = {
        {"01", "周末特价", "2", 3},
        {"02", "节日促销", "3", 3},
        {"03", "会员专享", "1", 3},
        {"04", "清仓处理", "", 3},
        {"01", "普通特价", "0", 1}};
    Statement type =
        db_.Prepare("insert into tbTjlxda(f_lxbm, f_lxmc, f_xc, f_djlx) values(?, ?, ?, ?)");
    for (const auto& [code, name, count, billType] : types) {
      type.Bind(1, code).Bind(2, name).Bind(4, billType);
      if (*count)
        type.Bind(3, std::atoi(count));
      else
        type.BindNull(3);
      type.Run();
    }
    // Periods are day offsets from today, so D01 runs from 20 days ago to 10 days ahead. D02 has
    // two entries, with serials 0 and 1.
    const std::tuple<const char*, int, const char*, int, int> periods[] = {
        {"D01", 0, "春季档", -20, 10},
        {"D02", 0, "周末档", 1, 7},
        {"D02", 1, "周末档", 14, 20},
        {"D03", 2, "月度档", 0, 30},
        {"D04", 0, "节日档", 40, 60}};
    for (const auto& [code, serial, name, from, to] : periods)
      Insert("insert into tbTjdq(f_dqbm, f_xh, f_dqmc, f_qsrq, f_jsrq) values(?, ?, ?, ?, ?)",
             {code, std::to_string(serial), name, DayOffset(today_, from), DayOffset(today_, to)});
  }

  // Writes the previous month, then the current one, with the same figures; the statement is
  // prepared per month because the table name changes. Each goods has a row at warehouse 2001 and
  // at store 0001. The third value is 20 to 219, the fourth is i % 50 at the warehouse only, the
  // fifth is i % 30 at the store only, and the sixth is (i*7) % 40. For i = 5, these are 85, 5, 0,
  // 35 at the warehouse.
  void Stock() {
    for (const std::string& ym : {AddMonthsToYearMonth(ym_, -1), ym_}) {
      Statement s = db_.Prepare("insert into " + MonthTableName(ym, MonthTable::Stock) +
                                "(f_ckbm, f_spbm, f_qcsl, f_jhsl, f_yrsl, f_brsl, f_sysl, "
                                "f_pssl, f_xssl, f_ycsl, f_bcsl, f_shsl, f_phsl) "
                                "values(?, ?, ?, ?, 0, 0, 0, ?, ?, 0, 0, 0, 0)");
      for (int i = 0; i < options_.goods; ++i) {
        if (i % 17 == 0) continue;  // some goods have no stock at all
        const std::string code = MakeGoods(i, codeWidth_, today_).code;
        for (const char* store : {"2001", "0001"}) {
          const bool warehouse = store[0] == '2';
          s.Bind(1, store).Bind(2, code).Bind(3, static_cast<double>((i * 13) % 200 + 20));
          s.Bind(4, static_cast<double>(warehouse ? i % 50 : 0));
          s.Bind(5, static_cast<double>(warehouse ? 0 : i % 30));
          s.Bind(6, static_cast<double>((i * 7) % 40)).Run();
        }
      }
    }
  }

  Database& db_;
  const DemoOptions& options_;
  std::string today_, ym_;
  int codeWidth_ = 4;
};

}  // namespace

void SeedMasterData(Database& db, const DemoOptions& options, const std::string& today) {
  Seeder(db, options, today).Run();
}

}  // namespace zid::coord

namespace zid {

// Rejects a negative goods count, a today that is not a date, and an empty unit type before
// opening anything. An empty today means the local date, and only an explicit one is stored as a
// setting. The master data commits before the clock refreshes and the demo bills are seeded.
void SeedDemoDatabase(const std::string& path, const DemoOptions& options) {
  if (options.goods < 0) throw Error("商品数量不能为负数");
  if (!options.today.empty() && !IsDateText(options.today))
    throw Error("'" + options.today + "' 不是 YYYYMMDD 格式的日期");
  if (options.unitType.empty()) throw Error("单位类型不能为空");
  coord::Server server;
  server.db = coord::OpenEmptyDatabase(path, &server.clock);
  const std::string today = options.today.empty() ? coord::LocalToday() : options.today;
  {
    coord::Transaction tx(*server.db);
    if (!options.today.empty()) coord::WriteSetting(*server.db, coord::kSettingToday, today);
    coord::SeedMasterData(*server.db, options, today);
    tx.Commit();
  }
  server.clock.Refresh(*server.db);
  coord::SeedDemoBills(server, options);
}

}  // namespace zid
