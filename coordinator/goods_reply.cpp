/*
 * Builds the bill array that answers a goods request. It first checks that every requested
 * department and category exists. It then fills the goods, barcode, supplier, bundle and attribute
 * slots with one query per goods. Last, it adds one price line per goods and requested department.
 * LineMaker keeps four prepared statements that are reused for every line and reset after each
 * read so they can be bound again. A line starts from the archive prices, overlaid by the
 * department's own prices when a department is asked for, plus the latest sale-price record that
 * has not ended by today.
 */
#include "coordinator/goods_reply.h"

#include <map>

#include "coordinator/packet_io.h"
#include "coordinator/schema.h"
#include "protocol/bill_array.h"

namespace zid::coord {
namespace {

// Runs `sql` once per goods code (its one parameter) and gathers the rows in goods order.
PacketPtr PerGoods(Database& db, std::vector<FieldDef> fields, const std::string& sql,
                   const std::vector<std::string>& goods) {
  // Rows follow the order of `goods`; a goods with no rows adds nothing, and a repeated code
  // repeats its rows.
  PacketBuilder b(std::move(fields));
  Statement s = db.Prepare(sql);
  for (const std::string& code : goods) {
    s.Bind(1, code);
    AppendRows(s, b);
  }
  return b.Build();
}

// "expr name" for each field, in field order.
std::string SelectList(const std::vector<FieldDef>& fields,
                       const std::map<std::string, std::string>& exprs, const char* alias) {
  // For example, fields f_djh and f_spbm with alias "s" and an entry for f_djh give "'' f_djh,
  // s.f_spbm f_spbm".
  std::string out;
  for (const FieldDef& f : fields) {
    const auto it = exprs.find(f.name);
    out += out.empty() ? "" : ", ";
    out += (it != exprs.end() ? it->second : std::string(alias) + "." + f.name) + " " + f.name;
  }
  return out;
}

PacketPtr GoodsRecords(Database& db, const std::vector<std::string>& goods) {
  const auto fields = GoodsRecordFields();
  // These fields have no archive column or come from the manufacturer join; every other field
  // reads the same-named column of tbspda.
  const std::map<std::string, std::string> exprs{{"f_djh", "''"},
                                                 {"f_djbz", "''"},
                                                 {"f_sccsmc", "coalesce(c.f_csmc,'')"},
                                                 {"f_csmc", "coalesce(c.f_csmc,'')"}};
  return PerGoods(db, fields,
                  "select " + SelectList(fields, exprs, "s") +
                      " from tbspda s left join tbcsda c on c.f_csbm=s.f_sccsbm where s.f_spbm=?",
                  goods);
}

struct Prices {
  std::string number, state, stateName;
  double tax = 0, sale = 0, member = 0, lowest = 0, cost = 0, wholesale = 0;
};

// The values of the price in effect a new line starts from.
struct Previous {
  // These defaults stand when no current record exists: a whole-day period from 0000 to 2359, and
  // a count of -1.
  int mode = 0;
  std::string from, to, start = "0000", end = "2359";
  double total = 0, perCustomer = 0, perPeriod = 0, price = 0, supply = 0;
  int count = -1, negative = 0;
};

class LineMaker {
 public:
  LineMaker(Database& db, const std::string& today)
      : today_(today),
        goods_(db.Prepare("select f_sphh, f_sl, f_xsdj, f_hyj, f_zdsj, f_zhjj, f_pfj, "
                          "coalesce(f_jyztbm,'') from tbspda where f_spbm=?")),
        deptPrice_(db.Prepare("select f_xsdj, f_hyj, f_zdsj, f_zhjj, f_pfj, coalesce(f_jyztbm,'') "
                              "from tbbmspjg where f_spbm=? and f_bmbm=?")),
        stateName_(db.Prepare("select f_jyztmc from tbjyztda where f_jyztbm=?")),
        effect_(db.Prepare("select f_jgfs, f_qsrq, f_jsrq, f_qssj, f_jssj, f_xlsl, f_xdsl, f_sdxl, "
                           "f_xsxl_xsdj, f_xc, f_fmbz, f_tgj from tbxsxljg where f_spbm=? and "
                           "f_bmbm=? and f_jsrq>=? order by f_id desc limit 1")) {}

  Prices GoodsPrices(const std::string& code) {
    Prices p;
    goods_.Bind(1, code);
    // An unknown goods leaves every price at zero and the texts empty.
    if (goods_.Step()) {
      p.number = goods_.Text(0);
      p.tax = goods_.Float(1);
      p.sale = goods_.Float(2);
      p.member = goods_.Float(3);
      p.lowest = goods_.Float(4);
      p.cost = goods_.Float(5);
      p.wholesale = goods_.Float(6);
      p.state = goods_.Text(7);
    }
    goods_.Reset();
    return p;
  }

  // The department's own prices and business state over the archive's.
  void DeptPrices(const std::string& goods, const std::string& dept, Prices& p) {
    deptPrice_.Bind(1, goods).Bind(2, dept);
    if (deptPrice_.Step()) {
      p.sale = deptPrice_.Float(0);
      p.member = deptPrice_.Float(1);
      p.lowest = deptPrice_.Float(2);
      p.cost = deptPrice_.Float(3);
      p.wholesale = deptPrice_.Float(4);
      // An empty state in the department row keeps the archive's state.
      if (!deptPrice_.TextView(5).empty()) p.state = deptPrice_.Text(5);
    }
    deptPrice_.Reset();
    stateName_.Bind(1, p.state);
    // A state with no entry in tbjyztda gets an empty name.
    p.stateName = stateName_.Step() ? stateName_.Text(0) : std::string();
    stateName_.Reset();
  }

  Previous InEffect(const std::string& goods, const std::string& dept) {
    Previous v;
    effect_.Bind(1, goods).Bind(2, dept).Bind(3, today_);
    if (effect_.Step()) {
      v.mode = static_cast<int>(effect_.Int(0));
      v.from = effect_.Text(1);
      v.to = effect_.Text(2);
      v.start = effect_.Text(3);
      v.end = effect_.Text(4);
      v.total = effect_.Float(5);
      v.perCustomer = effect_.Float(6);
      v.perPeriod = effect_.Float(7);
      v.price = effect_.Float(8);
      v.count = static_cast<int>(effect_.Int(9));
      v.negative = static_cast<int>(effect_.Int(10));
      v.supply = effect_.Float(11);
    }
    effect_.Reset();
    return v;
  }

 private:
  std::string today_;
  Statement goods_, deptPrice_, stateName_, effect_;
};

}  // namespace

std::vector<FieldDef> GoodsRecordFields() {
  // The goods-month columns come between f_djh at the front and f_csmc and f_jyqy at the end.
  std::vector<FieldDef> out{{"f_djh", FieldType::Text, 20}};
  for (const ColumnDef& c : Columns(MonthTable::Goods))
    if (std::string_view(c.name) != "f_xpbz") out.push_back(ToFieldDef(c));
  out.push_back({"f_csmc", FieldType::Text, 60});
  out.push_back({"f_jyqy", FieldType::Text, 1});
  return out;
}

Variant BuildGoodsArray(Server& server, const std::vector<std::string>& goods,
                        const std::vector<DeptRequest>& depts) {
  Database& db = *server.db;
  // Names of the requested departments and categories; unknown ones refuse the request.
  std::vector<std::string> names, unknown;
  {
    Statement dept = db.Prepare("select f_bmmc from tbbmda where f_bmbm=?");
    Statement cat = db.Prepare("select f_bmflmc from tbdjbmflda where f_bmflbm=?");
    for (const DeptRequest& d : depts) {
      // Kind 0 is looked up among the categories; any other kind is looked up among the
      // departments.
      Statement& s = d.kind == 0 ? cat : dept;
      s.Bind(1, d.code);
      if (s.Step())
        names.push_back(s.Text(0));
      else
        unknown.push_back(d.code);
      // names stays parallel to depts only because every unknown code throws below before names is
      // read.
      s.Reset();
    }
  }
  // All unknown codes are reported together, and no slot is built.
  if (!unknown.empty()) throw Refusal("部门或部门分类 " + JoinTexts(unknown) + " 不存在");

  Variant out = bill::MakeBillArray();
  out[bill::kGoodsSlot] = GoodsRecords(db, goods);
  out[bill::kBarcodeSlot] =
      PerGoods(db, ToFieldDefs(Columns(MonthTable::Barcodes)),
               "select f_spbm, f_xh, f_sptm, f_jldw, f_dwbl, f_spcd, f_ggxh from tbsptm "
               "where f_spbm=? order by f_xh",
               goods);
  // Tax-inclusive prices are derived here; for example, f_zhjj 10 with f_sl 13 gives
  // round(10*1.13,4) = 11.3.
  out[bill::kSupplierSlot] =
      PerGoods(db, ToFieldDefs(Columns(MonthTable::Suppliers)),
               "select g.f_spbm, g.f_xh, g.f_gysbm, coalesce(d.f_gysmc,''), g.f_zhjj, "
               "round(g.f_zhjj*(1+s.f_sl/100),4), g.f_zghdjj, "
               "round(g.f_zghdjj*(1+s.f_sl/100),4), g.f_sx, g.f_jyfs, null, null "
               "from tbgysdz g join tbspda s on s.f_spbm=g.f_spbm "
               "left join tbgysda d on d.f_gysbm=g.f_gysbm where g.f_spbm=? order by g.f_xh",
               goods);
  out[bill::kBundleSlot] =
      PerGoods(db, ToFieldDefs(Columns(MonthTable::Bundles)),
               "select k.f_spbm, k.f_bkbspbm, coalesce(b.f_spmc,''), coalesce(b.f_sphh,''), "
               "k.f_kbsl from tbspkb k left join tbspda b on b.f_spbm=k.f_bkbspbm "
               "where k.f_spbm=? order by k.f_bkbspbm",
               goods);
  out[bill::kAttributeSlot] =
      PerGoods(db, ToFieldDefs(Columns(MonthTable::Attributes)),
               "select a.f_spbm, a.f_xh, a.f_sxbm, coalesce(x.f_sxmc,'') from tbspsx a "
               "left join tbsxda x on x.f_sxbm=a.f_sxbm where a.f_spbm=? order by a.f_xh",
               goods);

  const auto lineFields = ToFieldDefs(Columns(MonthTable::Lines));
  PacketBuilder lines(lineFields);
  // Each field position is looked up by name at every use.
  auto at = [&](const char* name) { return FindFieldDef(lineFields, name); };
  LineMaker maker(db, server.clock.Today());
  for (const std::string& code : goods) {
    const Prices archive = maker.GoodsPrices(code);
    // i both numbers the line (f_plxh counts from 1) and indexes names.
    for (size_t i = 0; i < depts.size(); ++i) {
      const DeptRequest& d = depts[i];
      Prices p = archive;
      // Categories have no department price row, so they keep the archive prices and get no
      // business state.
      if (d.kind != 0)
        maker.DeptPrices(code, d.code, p);
      else
        p.state.clear();
      const Previous v = maker.InEffect(code, d.code);
      lines.AddRow();
      lines.SetText(at("f_spbm"), code);
      lines.SetText(at("f_sphh"), p.number);
      lines.SetFloat(at("f_sl"), p.tax);
      lines.SetText(at("f_flbm"), d.category);
      lines.SetInt(at("f_plxh"), static_cast<std::int64_t>(i + 1));
      lines.SetText(at("f_bmbm"), d.code);
      lines.SetText(at("f_bmmc"), names[i]);
      lines.SetInt(at("f_bmlx"), d.kind);
      for (auto [now, before, value] :
           {std::tuple{"f_zhjj", "f_yzhjj", p.cost}, std::tuple{"f_xsdj", "f_yxsdj", p.sale},
            std::tuple{"f_hyj", "f_yhyj", p.member}, std::tuple{"f_zdsj", "f_yzdsj", p.lowest},
            std::tuple{"f_xsxl_xsdj", "f_yxljg", v.price}, std::tuple{"f_tgj", "f_ytgj", v.supply},
            std::tuple{"f_xdsl", "f_yxdsl", v.perCustomer}}) {
        // The current and the previous value are written equal, so a new line starts unchanged
        // from what is in effect.
        lines.SetFloat(at(now), value);
        lines.SetFloat(at(before), value);
      }
      lines.SetFloat(at("f_pfj"), p.wholesale);
      lines.SetInt(at("f_jgfs"), v.mode);
      lines.SetText(at("f_qsrq"), v.from);
      lines.SetText(at("f_jsrq"), v.to);
      lines.SetText(at("f_yqsrq"), v.from);
      lines.SetText(at("f_yjsrq"), v.to);
      lines.SetText(at("f_qssj"), v.start);
      lines.SetText(at("f_jssj"), v.end);
      lines.SetFloat(at("f_xlsl"), v.total);
      lines.SetFloat(at("f_sdxl"), v.perPeriod);
      lines.SetInt(at("f_xc"), v.count);
      // f_xc keeps -1 when no record was found, while the previous count shows 0.
      lines.SetInt(at("f_yxc"), v.count < 0 ? 0 : v.count);
      lines.SetInt(at("f_fmbz"), v.negative);
      lines.SetText(at("f_jyztbm"), p.state);
      lines.SetText(at("f_jyztmc"), p.stateName);
    }
  }
  out[bill::kDeptLineSlot] = lines.Build();
  return out;
}

}  // namespace zid::coord
